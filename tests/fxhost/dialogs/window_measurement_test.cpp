// fxhost's window system and the plug-in's window glue must see windows
// alike: the corner a user types into fxhost ("move X Y") is the position the
// plug-in stores, and the frame fxhost reports is the one the plug-in
// measured. Both are run here on the same screens and the same windows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "fxhost/base/concat.h"
#include "fxhost/dialogs/window_system.h"
#include "glue/window_glue.h"
#include "platform/appkit_menu.h"
#include "platform/appkit_screen.h"
#include "platform/appkit_window.h"

namespace {

using appkit::MakeRect;
using appkit::Rect;

constexpr double kHuge = 1e12;

struct Display {
  const char* name;
  std::vector<Rect> screens;
  double menuBar;  // negative: no main menu at all
};

const Display kDisplays[] = {
    // S = 900, M = 22.
    {"Laptop", {MakeRect(0, 0, 1440, 900)}, 22},
    // A second screen to the left and lower; the bar height is not whole (M = 24).
    {"TwoScreens", {MakeRect(0, 0, 1440, 900), MakeRect(-1920, -300, 1920, 1080)}, 24.75},
    // No screen holds the origin: S = 0.
    {"NoMenuBarScreen", {MakeRect(10, 10, 800, 600)}, 22},
    // No main menu: M = 0.
    {"NoMenu", {MakeRect(0, 0, 1440, 900)}, -1},
    {"NoScreens", {}, 22},
};

const Rect kFrames[] = {
    MakeRect(100, 500, 400, 300),          // the glue's own example
    MakeRect(100.7, 500.3, 400.5, 299.9),  // fractions truncate at each step
    MakeRect(-1500.25, -200.5, 640, 480),  // on the left screen, below the origin
    MakeRect(0, 0, 0, 0),
    MakeRect(1439.99, 899.99, 1, 1),        // right at the top-right corner
    MakeRect(-kHuge, kHuge, kHuge, kHuge),  // saturates
    MakeRect(std::nan(""), 10, 20, std::nan("")),
};

void Apply(const Display& display) {
  appkit::SetScreenFrames(display.screens);
  if (display.menuBar < 0) {
    appkit::SetMainMenu(nullptr);
  } else {
    appkit::SetMainMenuBarHeight(display.menuBar);
  }
}

class WindowMeasurement : public ::testing::TestWithParam<Display> {
 protected:
  void SetUp() override { Apply(GetParam()); }
  void TearDown() override { ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{})); }
};

std::string Describe(const Rect& r) {
  return fxhost::Concat({"(", std::to_string(r.origin.x), ", ", std::to_string(r.origin.y), ", ",
                         std::to_string(r.size.width), ", ", std::to_string(r.size.height), ")"});
}

TEST_P(WindowMeasurement, FxhostMeasuresAsTheGlueDoes) {
  EXPECT_EQ(fxhost::MenuBarHeight(), CocoaGlue_MenuBarHeight());
  EXPECT_EQ(fxhost::MenuBarScreen(), CocoaGlue_ScreenWithMenuBar());
  for (const Rect& frame : kFrames) {
    appkit::Window window(frame);
    GlueRect glue{};
    CocoaGlue_GetWindowRect(window.Handle(), &glue);
    const fxhost::GlueFrame host = fxhost::MeasureWindow(frame);
    EXPECT_EQ(host.left, glue.left) << Describe(frame);
    EXPECT_EQ(host.top, glue.top) << Describe(frame);
    EXPECT_EQ(host.right, glue.right) << Describe(frame);
    EXPECT_EQ(host.bottom, glue.bottom) << Describe(frame);
  }
}

TEST_P(WindowMeasurement, FxhostPlacesAsTheGlueDoes) {
  // Corners on a screen, in the gap, on edges, and the "no position" value.
  const int corners[][2] = {{100, 122},  {-1500, 400}, {0, 0},          {1439, 922},
                            {1440, 200}, {500, 2000},  {-32768, -32768}};
  for (const auto& [left, top] : corners) {
    appkit::Window window(MakeRect(7, 9, 300, 200));
    CocoaGlue_SetWindowPos(window.Handle(), top, left);
    const appkit::Point corner = fxhost::GlueToPlatform(left, top);
    const bool onScreen = fxhost::ScreenWithPoint(corner.x, corner.y) != nullptr;
    EXPECT_EQ(CocoaGlue_ScreenWithPoint(corner.x, corner.y), fxhost::ScreenWithPoint(corner.x, corner.y))
        << left << ", " << top;
    // The glue moves the window exactly when fxhost finds the corner on a
    // screen, and then to the corner fxhost computes.
    const Rect expected = onScreen ? MakeRect(corner.x, corner.y - 200, 300, 200) : MakeRect(7, 9, 300, 200);
    EXPECT_EQ(window.Frame(), expected) << left << ", " << top;
    if (onScreen) {
      const fxhost::GlueFrame measured = fxhost::MeasureWindow(window.Frame());
      EXPECT_EQ(measured.left, left);
      EXPECT_EQ(measured.top, top);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowMeasurement, ::testing::ValuesIn(kDisplays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
