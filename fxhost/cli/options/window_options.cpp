/*
 * Reads the --screen and --menu-bar texts into a WindowOverrides and installs them in the
 * simulated window system. ParseWindowOptions runs each text through ParseScreen or ParseMenuBar
 * and stops at the first bad one. ApplyWindowOptions then lays the score file's settings over the
 * defaults, and the command line's over both.
 */
#include "fxhost/cli/options/window_options.h"

#include <cmath>
#include <cstdio>

#include "fxhost/dialogs/window_system.h"

namespace fxhost::cli {

namespace {
constexpr double kMaxPoints = 1e6;
}  // namespace

Result<appkit::Rect> ParseScreen(const std::string& text) {
  double width = 0, height = 0, x = 0, y = 0;
  char xSign = 0, ySign = 0;
  int used = 0;
  // sscanf does not count %n in its result, so 6 means every field was read, and used equal to the
  // length refuses trailing text. For 1280x1024-1280+0 the signs are '-' and '+' and the numbers
  // 1280 and 0, which give x = -1280 and y = 0.
  if (std::sscanf(text.c_str(), "%lfx%lf%c%lf%c%lf%n", &width, &height, &xSign, &x, &ySign, &y, &used) != 6 ||
      used != static_cast<int>(text.size()) || (xSign != '+' && xSign != '-') ||
      (ySign != '+' && ySign != '-')) {
    return Fail("--screen '" + text + "' is not WIDTHxHEIGHT+X+Y, for example 1440x900+0+0");
  }
  // The bounds a score file's screens have: a size from 1 to a million
  // points, a position within a million of the origin.
  const bool sizes = width >= 1 && height >= 1 && width <= kMaxPoints && height <= kMaxPoints;
  // Every comparison with NaN is false, so a NaN width or height also fails sizes above.
  const bool places = std::abs(x) <= kMaxPoints && std::abs(y) <= kMaxPoints;  // false for NaN
  if (!sizes || !places) {
    return Fail("--screen '" + text +
                "': sizes run from 1 to 1000000 points, positions lie within 1000000 of the origin");
  }
  return appkit::MakeRect(xSign == '-' ? -x : x, ySign == '-' ? -y : y, width, height);
}

Result<double> ParseMenuBar(const std::string& text) {
  double value = 0;
  int used = 0;
  // Without isfinite a nan would pass, since both range comparisons are false for it; inf is
  // refused here as well.
  if (std::sscanf(text.c_str(), "%lf%n", &value, &used) != 1 || used != static_cast<int>(text.size()) ||
      !std::isfinite(value) || value < 0 || value > kMaxPoints) {
    return Fail("--menu-bar '" + text + "' is not a height in points from 0 to 1000000, such as 22");
  }
  return value;
}

Result<WindowOverrides> ParseWindowOptions(const std::vector<std::string>& screens,
                                           const std::string& menuBar) {
  WindowOverrides overrides;
  if (!menuBar.empty()) {
    const Result<double> height = ParseMenuBar(menuBar);
    if (!height) return height.failure();
    overrides.menuBar = *height;
  }
  for (const std::string& text : screens) {
    const Result<appkit::Rect> frame = ParseScreen(text);
    if (!frame) return frame.failure();
    overrides.screens.push_back(*frame);
  }
  return overrides;
}

Status ApplyWindowOptions(const WindowOverrides& overrides, const DisplaySettings& fromScore) {
  WindowSystemConfig config;
  if (fromScore.screens) {
    config.screens.clear();
    for (const auto& s : *fromScore.screens)
      config.screens.push_back(appkit::MakeRect(s.x, s.y, s.width, s.height));
  }
  if (fromScore.menuBarHeight) config.menuBarHeight = *fromScore.menuBarHeight;
  // Command-line screens replace the score's list as a whole rather than adding to it; when
  // neither gives screens, WindowSystemConfig's own defaults stay.
  if (!overrides.screens.empty()) config.screens = overrides.screens;
  if (overrides.menuBar) config.menuBarHeight = *overrides.menuBar;
  if (Status applied = ApplyWindowSystem(config); !applied) return Fail("window system: " + applied.error());
  return {};
}

}  // namespace fxhost::cli
