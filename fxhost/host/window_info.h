// The host's front document window as FX_GetCurrentWindowInfo reports it:
//
//   FX_GetCurrentWindowInfo(info)   fills the 32-byte FX_WINDOWINFO: the front
//                                   document window, whether it shows the page
//                                   view and which page (the score layout's
//                                   view), and a new CoreFoundation string of
//                                   the window's title that the caller owns and
//                                   releases. 0, with the record untouched,
//                                   when there is no score or no document window.
#ifndef FXHOST_HOST_WINDOW_INFO_H
#define FXHOST_HOST_WINDOW_INFO_H

#include "fxhost/base/export.h"
#include "platform/appkit_window.h"

namespace fxhost {

// The window in front that shows the current score; null: none (the start).
// Not owned.
FXHOST_API void SetFrontDocumentWindow(appkit::Window* window);
FXHOST_API appkit::Window* FrontDocumentWindow();

}  // namespace fxhost

#endif  // FXHOST_HOST_WINDOW_INFO_H
