// How the host's call trace writes the arguments of data record calls: a key
// as {owner, index}, a size and a buffer (a tag as fxhost/document/record_text.h
// writes it); tests read the trace by the same words.
#ifndef FXHOST_HOST_HOST_CALL_TEXT_H
#define FXHOST_HOST_HOST_CALL_TEXT_H

#include <string>

#include "frame/host/fx_types.h"
#include "fxhost/base/export.h"
#include "fxhost/document/record_text.h"

namespace fxhost {

// {owner, index}, or null.
FXHOST_API std::string KeyText(const EDataKey* key);
// The number a size pointer holds, or null.
FXHOST_API std::string SizeText(const int* size);
// "buffer" or "null".
FXHOST_API const char* PointerText(const void* pointer);

}  // namespace fxhost

#endif  // FXHOST_HOST_HOST_CALL_TEXT_H
