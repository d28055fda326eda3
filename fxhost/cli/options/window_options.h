// The screens and menu bar of the simulated window system, from the command
// line: --screen WIDTHxHEIGHT+X+Y (repeatable) and --menu-bar POINTS.
#ifndef FXHOST_CLI_OPTIONS_WINDOW_OPTIONS_H
#define FXHOST_CLI_OPTIONS_WINDOW_OPTIONS_H

#include <optional>
#include <string>
#include <vector>

#include "fxhost/base/result.h"
#include "fxhost/document/score_document.h"
#include "platform/appkit_base.h"

namespace fxhost::cli {

// "1440x900+0+0", "1280x1024-1280+0" (x = -1280): size, then the
// bottom-left corner in points with y upward, as X11 geometry writes offsets.
Result<appkit::Rect> ParseScreen(const std::string& text);

// --menu-bar: a finite number of points from 0 to 1000000 ("-2", "nan" and
// "1e9" are refused; the window system then checks it against the screens).
Result<double> ParseMenuBar(const std::string& text);

// The screens and menu bar the command line asked for; they win over a score
// file's.
struct WindowOverrides {
  std::vector<appkit::Rect> screens;  // empty: not given
  std::optional<double> menuBar;
};

// --screen (each as ParseScreen reads it) and --menu-bar ("": not given).
Result<WindowOverrides> ParseWindowOptions(const std::vector<std::string>& screens,
                                           const std::string& menuBar);

// Installs the screens and the menu bar height: those of the command line
// when given, else those the score file names, else the default screen and
// menu bar.
Status ApplyWindowOptions(const WindowOverrides& overrides, const DisplaySettings& fromScore);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_OPTIONS_WINDOW_OPTIONS_H
