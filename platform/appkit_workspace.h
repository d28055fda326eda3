// Our stand-in's workspace: opening a URL with the desktop's default handler.
//
// On this platform the desktop's opener (xdg-open) opens URLs, and it is only
// given web pages and mail addresses: absolute URLs of the schemes http,
// https (with "//" and a host after the colon) and mailto (with an address),
// the scheme in any case, made of printable ASCII without spaces, quotes,
// angle brackets, braces, backslashes, carets, back quotes or bars, where each
// '%' starts an escape of two hex digits. Any other URL is refused without
// running anything. The URL goes to the opener as its one argument, with no
// shell in between, so no character of it means anything but itself. The
// opener reads no input (its standard input is /dev/null, so that it cannot
// take what a person types to the host) and writes where the host writes.
#ifndef PLATFORM_APPKIT_WORKSPACE_H
#define PLATFORM_APPKIT_WORKSPACE_H

#include <string>
#include <string_view>

#include "platform/appkit_base.h"

namespace appkit {

// True when OpenURL would hand the URL to the opener.
APPKIT_API bool IsOpenableURL(std::string_view url);

// Hands the URL to the opener and waits for it; true when the opener reports
// that it opened the URL (it exits with status 0). False, without running
// anything, for a URL that is not openable; false when the opener cannot be
// run or reports a failure.
APPKIT_API bool OpenURL(std::string_view url);

// The program that opens URLs, looked up on PATH unless it names a path:
// "xdg-open" unless replaced (tests replace it). An empty name restores it.
APPKIT_API void SetURLOpener(std::string program);
APPKIT_API std::string URLOpener();

}  // namespace appkit

#endif  // PLATFORM_APPKIT_WORKSPACE_H
