/*
 * Sets up the simulated screens and menu bar and converts between platform frames and the
 * plug-in's y-downward glue coordinates. ApplyWindowSystem checks a configuration and installs it
 * in the platform layer, which MeasureWindow, GlueToPlatform and HostDialogFrame then read back
 * through MenuBarScreen and MenuBarHeight.
 */
#include "fxhost/dialogs/window_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/appkit_menu.h"

namespace fxhost {

namespace {

using appkit::TruncToInt32;

// S: the top edge of the menu-bar screen, 0 without one.
double MenuBarScreenTop() {
  const appkit::ScreenRef screen = MenuBarScreen();
  return screen != nullptr ? screen->Frame().MaxY() : 0.0;
}

std::string Describe(const appkit::Rect& r) {
  auto number = [](double v) {
    std::string text = std::to_string(v);
    // Strips trailing zeros and a trailing point from std::to_string's six decimals: 1440.000000
    // becomes 1440 and 0.500000 becomes 0.5.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  };
  return number(r.size.width) + " x " + number(r.size.height) + " at " + number(r.origin.x) + ", " +
         number(r.origin.y);
}

}  // namespace

Status ApplyWindowSystem(const WindowSystemConfig& config) {
  // Every screen and the bar height are checked before anything is installed, so a refusal leaves
  // the old setup in place; e.g. a second screen 0 wide fails as screen 2.
  for (std::size_t i = 0; i < config.screens.size(); ++i) {
    const appkit::Rect& r = config.screens[i];
    const bool finite = std::isfinite(r.origin.x) && std::isfinite(r.origin.y) &&
                        std::isfinite(r.size.width) && std::isfinite(r.size.height);
    if (!finite || r.size.width <= 0 || r.size.height <= 0) {
      return Fail("screen " + std::to_string(i + 1) + " (" + Describe(r) +
                  ") must have a positive, finite width and height at a finite position");
    }
  }
  if (!std::isfinite(config.menuBarHeight) || config.menuBarHeight < 0) {
    return Fail("the menu bar height must be a finite number of points, 0 or more");
  }
  appkit::SetScreenFrames(config.screens);
  appkit::SetMainMenuBarHeight(config.menuBarHeight);
  return {};
}

appkit::ScreenRef ScreenWithPoint(double x, double y) {
  for (const appkit::ScreenRef& screen : appkit::Screens()) {
    if (appkit::PointInRect(appkit::Point{x, y}, screen->Frame())) return screen;
  }
  return nullptr;
}

appkit::ScreenRef MenuBarScreen() { return ScreenWithPoint(0.0, 0.0); }

int MenuBarHeight() {
  const appkit::MenuRef menu = appkit::MainMenu();
  return menu != nullptr ? TruncToInt32(menu->MenuBarHeight()) : 0;
}

GlueFrame MeasureWindow(const appkit::Rect& frame) {
  const double screenTop = MenuBarScreenTop();
  const int menuBar = MenuBarHeight();
  GlueFrame glue;
  glue.left = TruncToInt32(frame.MinX());
  glue.right = TruncToInt32(frame.MinX() + frame.size.width);
  // With the default 1440 x 900 screen and M = 22, a frame at y 300 that is 200 high gets bottom
  // 22 + (900 - 300) = 622 and top 422.
  glue.bottom = TruncToInt32(menuBar + (screenTop - frame.MinY()));
  glue.top = TruncToInt32(glue.bottom - frame.size.height);
  return glue;
}

appkit::Point GlueToPlatform(int left, int top) {
  // Gives the platform's top edge: for the example frame above, glue top 422 maps to (900 - 422) +
  // 22 = 500, which is 300 + 200.
  return appkit::Point{static_cast<double>(left), (MenuBarScreenTop() - top) + MenuBarHeight()};
}

appkit::Rect HostDialogFrame(double width, double height) {
  appkit::ScreenRef screen = MenuBarScreen();
  if (screen == nullptr) {
    const std::vector<appkit::ScreenRef> screens = appkit::Screens();
    if (screens.empty()) return appkit::MakeRect(0, 0, width, height);
    screen = screens.front();
  }
  const appkit::Rect& s = screen->Frame();
  // The menu bar is drawn only on the menu-bar screen, but a stand-in screen
  // keeps the same free area so that dialogs open alike on either.
  const double areaHeight = std::max(0.0, s.size.height - MenuBarHeight());
  const double areaTop = s.MinY() + areaHeight;

  // On the default screen with M = 22 the free area is 878 high: a 300 x 200 window gets x 570 and
  // y 339, while a window 1000 high gets y -122, its top at 878.
  const double x = width <= s.size.width ? s.MinX() + std::floor((s.size.width - width) / 2) : s.MinX();
  const double y = height <= areaHeight ? s.MinY() + std::floor((areaHeight - height) / 2) : areaTop - height;
  return appkit::MakeRect(x, y, width, height);
}

}  // namespace fxhost
