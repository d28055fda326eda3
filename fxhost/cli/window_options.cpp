/*
 * Builds the window system's screens and menu bar height and applies them. Values stored with the
 * score are laid down first; command-line values, when given, replace them: any --screen replaces
 * the whole screen list, and a non-negative menu bar height replaces the score's.
 */
#include "fxhost/cli/window_options.h"

#include <cmath>
#include <cstdio>

#include "fxhost/window_system.h"

namespace fxhost::cli {

Result<appkit::Rect> ParseScreen(const std::string& text) {
  double width = 0, height = 0, x = 0, y = 0;
  char x_sign = 0, y_sign = 0;
  int used = 0;
  // %n stores how many characters were consumed, so comparing it with the text's length refuses
  // trailing text. Each sign is read as one character before its number: "1440x900-20+0" gives
  // width 1440, height 900, x_sign '-', x 20, so the rect's x is -20.
  if (std::sscanf(text.c_str(), "%lfx%lf%c%lf%c%lf%n", &width, &height, &x_sign, &x, &y_sign, &y, &used) !=
          6 ||
      used != static_cast<int>(text.size()) || (x_sign != '+' && x_sign != '-') ||
      (y_sign != '+' && y_sign != '-') || width <= 0 || height <= 0 ||
      // sscanf also reads "nan", "inf" and numbers too large for a double;
      // a screen of such a size or place would poison every window placed on it.
      !std::isfinite(width) || !std::isfinite(height) || !std::isfinite(x) || !std::isfinite(y)) {
    return Fail("--screen '" + text + "' is not WIDTHxHEIGHT+X+Y, for example 1440x900+0+0");
  }
  return appkit::MakeRect(x_sign == '-' ? -x : x, y_sign == '-' ? -y : y, width, height);
}

Status ApplyWindowOptions(const std::vector<std::string>& screens, double menuBar,
                          const DisplaySettings& fromScore) {
  WindowSystemConfig config;
  // The score's screens and menu bar go in first so that the command-line values below override
  // them.
  if (fromScore.screens) {
    config.screens.clear();
    for (const auto& s : *fromScore.screens)
      config.screens.push_back(appkit::MakeRect(s.x, s.y, s.width, s.height));
  }
  if (fromScore.menuBarHeight) config.menuBarHeight = *fromScore.menuBarHeight;
  // Even one --screen replaces every screen from the score or the default list; one bad text fails
  // the call before anything is applied.
  if (!screens.empty()) {
    config.screens.clear();
    for (const auto& text : screens) {
      const Result<appkit::Rect> frame = ParseScreen(text);
      if (!frame) return frame.failure();
      config.screens.push_back(*frame);
    }
  }
  // A negative menuBar keeps the height from the score or the config's default.
  if (menuBar >= 0) config.menuBarHeight = menuBar;
  if (Status applied = ApplyWindowSystem(config); !applied) return Fail("window system: " + applied.error());
  return {};
}

}  // namespace fxhost::cli
