// Texts as the host's dialogs receive and show them. Plug-ins hand the host
// 8-bit texts that are UTF-8, or Mac OS Roman when they are not valid UTF-8;
// windows hold UTF-16. fxhost keeps and shows UTF-8.
#ifndef FXHOST_DIALOGS_DIALOG_TEXT_H
#define FXHOST_DIALOGS_DIALOG_TEXT_H

#include <string>
#include <string_view>

#include "fxhost/base/export.h"

namespace fxhost {

// A plug-in's 8-bit text as UTF-8: kept when it is valid UTF-8, else read as
// Mac OS Roman. Null gives the empty text.
std::string HostTextToUtf8(const char* text);
// A zero-terminated UTF-16 text (the machine's byte order) as UTF-8; an
// unpaired surrogate becomes '?'. Null gives the empty text.
FXHOST_API std::string Utf16ToUtf8(const unsigned short* text);
FXHOST_API std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 (valid, as a parsed layout's texts are) as UTF-16; invalid input
// gives the empty text.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_DIALOG_TEXT_H
