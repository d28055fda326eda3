// The window system that fxhost simulates: which screens exist and how tall
// the menu bar is, where the host puts a new dialog window, and the
// conversion between the platform's y-upward coordinates and the y-downward
// coordinates in which a plug-in remembers window positions.
//
// The y-downward ("glue") coordinates are the plug-in's window glue's: with S
// the top edge of the menu-bar screen (the first screen that holds the point
// (0, 0); S = 0 when none does) and M the menu bar's height as an integer, a
// platform y corresponds to the glue y M + (S - y). A user who drags a window
// names its new corner in these coordinates, so that what the plug-in stores
// is what the user typed.
#ifndef FXHOST_DIALOGS_WINDOW_SYSTEM_H
#define FXHOST_DIALOGS_WINDOW_SYSTEM_H

#include <string>
#include <vector>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"
#include "platform/appkit_base.h"
#include "platform/appkit_screen.h"

namespace fxhost {

// The screens (frames in platform coordinates, in the platform's order) and
// the menu bar's height in points. The defaults: one 1440 x 900 screen at the
// origin under a 22-point menu bar.
struct WindowSystemConfig {
  std::vector<appkit::Rect> screens{appkit::MakeRect(0, 0, 1440, 900)};
  double menuBarHeight = 22;
};

// Installs the screens and the main menu's bar height. Refused, changing
// nothing, when a screen has no area or a coordinate is not finite, or the
// bar height is negative or not finite. No screen at all is allowed: dialogs
// then open at the origin.
FXHOST_API Status ApplyWindowSystem(const WindowSystemConfig& config);

// The first screen that holds the point, by the platform's rule (left and
// bottom edges belong to a screen, right and top edges do not); null if none.
FXHOST_API appkit::ScreenRef ScreenWithPoint(double x, double y);
// The screen that holds the origin, or null.
FXHOST_API appkit::ScreenRef MenuBarScreen();
// The main menu's bar height truncated to an integer (M); 0 without a menu.
FXHOST_API int MenuBarHeight();

// A window's edges in glue coordinates, measured exactly as the plug-in's
// window glue measures them (so that a position shown to the user is the one
// the plug-in stores): left and right truncated, bottom truncated from
// M + (S - y), top as bottom minus the height, truncated. Values beyond the
// 32-bit range saturate.
struct GlueFrame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const GlueFrame&, const GlueFrame&) = default;
};
FXHOST_API GlueFrame MeasureWindow(const appkit::Rect& frame);
// The platform point of a top-left corner given in glue coordinates: the
// inverse of the measurement, (left, (S - top) + M).
FXHOST_API appkit::Point GlueToPlatform(int left, int top);

// Where the host opens a dialog window of this size: centred horizontally on
// the menu-bar screen and vertically in the part of it below the menu bar,
// corner on whole points (halves rounded down toward the screen's left and
// bottom). A window larger than that area has its top-left corner at the
// area's top-left corner instead, so that its title bar can be reached.
// Without a menu-bar screen the first screen stands in for it; without any
// screen the window's bottom-left corner is the origin.
FXHOST_API appkit::Rect HostDialogFrame(double width, double height);

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_WINDOW_SYSTEM_H
