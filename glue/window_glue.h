// Window measurement, placement and titles for the plug-in's dialogs.
//
// The rest of the plug-in sees window positions in glue coordinates:
// integers, x as on the platform, y growing downward. With S the top edge of
// the menu-bar screen (the first screen that holds the point (0, 0); S = 0
// when none does) and M the main menu's bar height as an integer, a platform
// y corresponds to the glue y M + (S - y). The bar height is added in both
// directions, so measuring and placing agree with each other; a window whose
// top touches the bottom of the menu bar has the glue top 2 * M.
//
// Screens and the bar height are read anew on every call: nothing is cached.
// All functions run on the host's main thread.
#ifndef GLUE_WINDOW_GLUE_H
#define GLUE_WINDOW_GLUE_H

#include <cstdint>

#include "frame/host/fx_types.h"
#include "platform/appkit_screen.h"
#include "platform/appkit_window.h"
#include "platform/cf_string.h"

// A rectangle in glue coordinates (windows here; controls use their window's
// content coordinates).
struct GlueRect {
  std::int32_t top;
  std::int32_t left;
  std::int32_t bottom;
  std::int32_t right;
};

// A new platform string from the zero-terminated UTF-16 (little-endian) text;
// the caller releases it. Null for a null text.
CFStringRef CocoaGlue_GetStringFromUTF16(const unsigned short* text);

// The first screen, in the platform's order, that holds the point. A screen's
// left and bottom edges belong to it, its right and top edges do not; a screen
// of no width or height holds no point. Null when no screen holds it.
appkit::ScreenRef CocoaGlue_ScreenWithPoint(double x, double y);
// The screen that holds the origin, or null.
appkit::ScreenRef CocoaGlue_ScreenWithMenuBar();
// The main menu's bar height truncated toward zero; 0 without a main menu.
int CocoaGlue_MenuBarHeight();

// The dialog handle is the window itself.
appkit::Window* CocoaGlue_GetNSWindowFromDlg(OpaqueCocoaWindow* dialog);
// Makes the window key and brings it to the front.
void CocoaGlue_SetWindowFocus(OpaqueCocoaWindow* dialog);

// Copies at most capacity - 1 units of the window's title into buffer and
// terminates it; a null window has the empty title. A capacity of 0 or a null
// buffer writes nothing. A platform exception is logged as "name reason" and
// swallowed, leaving the buffer undefined; other exceptions pass.
void CocoaGlue_GetWindowTitle(OpaqueCocoaWindow* dialog, unsigned short* buffer, unsigned long capacity);
// Sets the window's title from the zero-terminated UTF-16 text. A null text
// or window changes nothing. Exceptions as for CocoaGlue_GetWindowTitle.
void CocoaGlue_SetWindowTitle(OpaqueCocoaWindow* dialog, const unsigned short* title);

// The window's frame in glue coordinates; a null window counts as the empty
// frame at the origin. Values beyond the 32-bit range saturate.
void CocoaGlue_GetWindowRect(OpaqueCocoaWindow* dialog, GlueRect* rect);
// Moves the window's top-left corner to (left, top) in glue coordinates,
// keeping its size, when that corner lies on a screen; otherwise the window
// stays where it is.
void CocoaGlue_SetWindowPos(OpaqueCocoaWindow* dialog, int top, int left);
// Gives the window the size width x height, keeping its top-left corner.
// No screen test is made.
void CocoaGlue_SetWindowSize(OpaqueCocoaWindow* dialog, int height, int width);

#endif  // GLUE_WINDOW_GLUE_H
