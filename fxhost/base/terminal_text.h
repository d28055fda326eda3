// Text from a file on its way to a terminal: a measure number, a part name or
// a title may hold control characters (ESC, BEL, a newline) that would set
// the window's title, clear the screen or split a message's one line. Each
// such character is shown escaped instead, so that what is printed is what
// the file holds, one line long.
#ifndef FXHOST_BASE_TERMINAL_TEXT_H
#define FXHOST_BASE_TERMINAL_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "fxhost/base/export.h"

namespace fxhost {

// text with C0 controls, DEL and C1 controls (U+0080 to U+009F) written as
// \n, \r, \t or \xHH (C1 as \u0080 to \u009F), and backslashes as they are.
FXHOST_API std::string TerminalText(std::string_view text);

// At most max bytes of text (cut at a character boundary, "..." added where
// cut), escaped as TerminalText does: a name quoted in a message.
FXHOST_API std::string TerminalExcerpt(std::string_view text, std::size_t max = 32);

}  // namespace fxhost

#endif  // FXHOST_BASE_TERMINAL_TEXT_H
