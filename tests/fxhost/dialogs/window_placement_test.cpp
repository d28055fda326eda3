// The window system's screens and the host's placement of a dialog window.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/dialogs/window_system.h"
#include "platform/appkit_window.h"
#include "tests/fxhost/dialogs/dialog_fixture.h"

namespace {

using appkit::MakeRect;

// ---- The window system ----------------------------------------------------------

struct Placement {
  const char* name;
  std::vector<appkit::Rect> screens;
  double menuBar;
  double width, height;
  appkit::Rect expected;
  // Only the name is printed, so a failing case is reported by its name and not by its bytes.
  friend void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }
};

class HostPlacement : public ::testing::TestWithParam<Placement> {
 protected:
  // Puts back the default window system whatever the case applied; its status is not checked.
  void TearDown() override { (void)fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}); }
};

TEST_P(HostPlacement, CentresOnTheMenuBarScreenBelowTheBar) {
  const Placement& c = GetParam();
  ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{c.screens, c.menuBar}));
  EXPECT_EQ(fxhost::HostDialogFrame(c.width, c.height), c.expected);
}

// Odd margins round down: 1441 - 440 = 1001 gives 500, and 901 - 22 - 330 = 549 gives 274. The
// screen holding the origin is chosen wherever it is listed. With no screen at the origin the
// first is used: 100 + (800 - 400) / 2 = 300 across. An oversized window sits at the screen's left
// edge with its top under the bar: 200 - 22 - 300 = -122.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostPlacement,
    ::testing::Values(
        // 1440 - 440 = 1000 across: 500 each side; 900 - 22 - 330 = 548 below the bar: 274 above and below.
        Placement{"OneScreen", {MakeRect(0, 0, 1440, 900)}, 22, 440, 330, MakeRect(500, 274, 440, 330)},
        Placement{
            "OddMarginsRoundDown", {MakeRect(0, 0, 1441, 901)}, 22, 440, 330, MakeRect(500, 274, 440, 330)},
        Placement{"MenuBarScreenListedSecond",
                  {MakeRect(-1920, 100, 1920, 1080), MakeRect(0, 0, 1440, 900)},
                  22,
                  440,
                  330,
                  MakeRect(500, 274, 440, 330)},
        Placement{"NoScreenAtOriginUsesTheFirst",
                  {MakeRect(100, 100, 800, 600)},
                  0,
                  400,
                  200,
                  MakeRect(300, 300, 400, 200)},
        Placement{"NoScreenAtAll", {}, 22, 400, 200, MakeRect(0, 0, 400, 200)},
        Placement{
            "LargerThanTheScreen", {MakeRect(0, 0, 300, 200)}, 22, 400, 300, MakeRect(0, -122, 400, 300)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSystem, RefusesScreensWithoutAreaAndNegativeMenuBars) {
  ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}));
  // The zero-width second screen is named as screen 2, counting from 1.
  const fxhost::Status noArea =
      fxhost::ApplyWindowSystem({{MakeRect(0, 0, 1440, 900), MakeRect(1440, 0, 0, 900)}, 22});
  ASSERT_FALSE(noArea);
  EXPECT_EQ(
      noArea.error(),
      "screen 2 (0 x 900 at 1440, 0) must have a positive, finite width and height at a finite position");
  EXPECT_FALSE(fxhost::ApplyWindowSystem({{MakeRect(0, 0, NAN, 900)}, 22}));
  const fxhost::Status negativeBar = fxhost::ApplyWindowSystem({{MakeRect(0, 0, 1440, 900)}, -1});
  ASSERT_FALSE(negativeBar);
  EXPECT_EQ(negativeBar.error(), "the menu bar height must be a finite number of points, 0 or more");
  // Nothing of a refused configuration was applied.
  EXPECT_EQ(appkit::Screens().size(), 1u);
  EXPECT_EQ(fxhost::MenuBarHeight(), 22);
}

TEST(WindowSystem, GlueCoordinatesAgreeWithThePluginsArithmetic) {
  ASSERT_TRUE(fxhost::ApplyWindowSystem({{MakeRect(0, 0, 1440, 900), MakeRect(1440, 0, 1920, 1080)}, 22}));
  // The plug-in's own example: (100, 500, 400, 300) measures top 122, left 100.
  EXPECT_EQ(fxhost::MeasureWindow(MakeRect(100, 500, 400, 300)), (fxhost::GlueFrame{100, 122, 500, 422}));
  // Turning the corner back gives the platform's top edge, 900 + 22 - 122 = 800.
  const appkit::Point corner = fxhost::GlueToPlatform(100, 122);
  EXPECT_EQ(corner, (appkit::Point{100, 800}));
  EXPECT_EQ(fxhost::ScreenWithPoint(2000, 800), appkit::Screens()[1]);
  // The second screen spans x from 1440 up to 3360, and a point on its right edge falls outside
  // it.
  EXPECT_EQ(fxhost::ScreenWithPoint(1440 + 1920, 10), nullptr);  // right edges belong beyond
  ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}));
}

}  // namespace
