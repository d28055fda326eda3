// Window measurement, placement, resizing and titles, over the window
// framework stand-in: screens and the menu bar are set per case, windows are
// plain stand-in windows, so the arithmetic runs without a window system.
#include "glue/window_glue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/appkit_exception.h"
#include "platform/appkit_log.h"
#include "platform/appkit_menu.h"

namespace {

using appkit::MakeRect;
using appkit::Rect;

// Results too large for 32 bits clamp to these limits instead of wrapping. In HugeValuesSaturate,
// bottom 22 + 900 + 1e12 becomes kIntMax, and the top, kIntMax - 1e12 (about -9.98e11), is below
// the range and becomes kIntMin.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// The screens and menu bar of one case. No bar height means no main menu.
struct Display {
  // Order matters, because screen lookups return the first screen in this list that holds the
  // point.
  std::vector<Rect> screens;
  // Without a value, Apply removes the main menu, so measuring and placing use M = 0 and
  // CocoaGlue_MenuBarHeight gives 0.
  std::optional<double> menuBar;

  // Replaces the global screen list and menu-bar state. A case that wants a display other than
  // kLaptop must call this after SetUp, because SetUp applies kLaptop first.
  void Apply() const {
    appkit::SetScreenFrames(screens);
    if (menuBar) {
      appkit::SetMainMenuBarHeight(*menuBar);
    } else {
      appkit::SetMainMenu(nullptr);
    }
  }
};

// One 1440 x 900 screen at the origin under a 22-point menu bar: S = 900, M = 22.
const Display kLaptop{{MakeRect(0, 0, 1440, 900)}, 22};

}  // namespace

namespace appkit {
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
}  // namespace appkit

bool operator==(const GlueRect& a, const GlueRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
void PrintTo(const GlueRect& r, std::ostream* os) {
  *os << "{top " << r.top << ", left " << r.left << ", bottom " << r.bottom << ", right " << r.right << "}";
}

namespace {

// Every case must release the platform strings it makes.
class GlueTest : public testing::Test {
 protected:
  // Applying kLaptop before taking the count keeps anything Apply makes out of the leak check.
  // Every case therefore starts from one known display.
  void SetUp() override {
    kLaptop.Apply();
    live_at_start_ = FXPlatform_LiveObjectCount();
  }
  // A platform string that is never released leaves the count higher than at start, and the case
  // fails with this message.
  void TearDown() override {
    EXPECT_EQ(FXPlatform_LiveObjectCount(), live_at_start_) << "platform strings leaked";
  }

 private:
  // Live platform object count taken after SetUp applied the display.
  long live_at_start_ = 0;
};

// --- Measuring ----------------------------------------------------------------

struct MeasureCase {
  // Used both as the generated test name and as the printed parameter.
  const char* name;
  Display display;
  std::optional<Rect> frame;  // none: a null window
  GlueRect expected;          // top, left, bottom, right
};
// Printing only the name keeps parameter listings and failure output to one short word.
void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }

class MeasureTest : public GlueTest, public testing::WithParamInterface<MeasureCase> {};

// Each case builds its own display and window, measures once, and compares all four edges.
TEST_P(MeasureTest, GivesGlueRect) {
  const MeasureCase& c = GetParam();
  c.display.Apply();
  // Stays empty for the null-window case, so a null handle is passed.
  std::optional<appkit::Window> window;
  if (c.frame) window.emplace(*c.frame);
  // Filled with -1 so any edge the call leaves unwritten shows up. No expected value in the table
  // is -1.
  GlueRect rect{-1, -1, -1, -1};
  CocoaGlue_GetWindowRect(window ? window->Handle() : nullptr, &rect);
  EXPECT_EQ(rect, c.expected);
}

// bottom = trunc(M + (S - y)); top = trunc(bottom - h); left = trunc(x); right = trunc(x + w).
const MeasureCase kMeasureCases[] = {
    {"OneScreenWithMenuBar",
     kLaptop,
     MakeRect(100, 500, 400, 300),
     {422 - 300, 100, 22 + (900 - 500), 100 + 400}},
    {"FractionsTruncate",
     kLaptop,
     MakeRect(100.7, 500.25, 400.5, 300.2),
     {/*trunc(421 - 300.2)*/ 120, 100, /*trunc(22 + 399.75)*/ 421, /*trunc(501.2)*/ 501}},
    // From the exact bottom 421.75 the top would be trunc(121.25) = 121.
    {"TopFromTruncatedBottom",
     kLaptop,
     MakeRect(100, 500.25, 400, 300.5),
     {/*trunc(421 - 300.5)*/ 120, 100, /*trunc(22 + 399.75)*/ 421, 500}},
    {"NegativeValuesTruncateTowardZero",
     kLaptop,
     MakeRect(-100.5, 950.5, 50, 10),
     {/*-28 - 10*/ -38, /*trunc(-100.5)*/ -100, /*trunc(22 + (900 - 950.5))*/ -28, /*trunc(-50.5)*/ -50}},
    {"MenuBarHeightTruncated", {kLaptop.screens, 22.9}, MakeRect(100, 500, 400, 300), {122, 100, 422, 500}},
    {"NoMainMenu",
     {kLaptop.screens, std::nullopt},
     MakeRect(100, 500, 400, 300),
     {400 - 300, 100, 0 + (900 - 500), 500}},
    {"MenuBarScreenNeedNotBeFirst",
     {{MakeRect(1440, 0, 1024, 768), MakeRect(0, 0, 1440, 900)}, 22},
     MakeRect(100, 500, 400, 300),
     {122, 100, 422, 500}},
    {"FirstScreenHoldingOriginWins",
     {{MakeRect(-100, -100, 200, 300), MakeRect(0, 0, 1440, 900)}, 22},
     MakeRect(100, 500, 400, 300),
     {-278 - 300, 100, /*S = 200*/ 22 + (200 - 500), 500}},
    {"NoScreenAtOrigin",
     {{MakeRect(100, 100, 800, 600)}, 22},
     MakeRect(100, 500, 400, 300),
     {-478 - 300, 100, /*S = 0*/ 22 + (0 - 500), 500}},
    {"OriginOnTopEdgeIsOffScreen",
     {{MakeRect(0, -900, 1440, 900)}, 22},
     MakeRect(100, 500, 400, 300),
     {-778, 100, 22 + (0 - 500), 500}},
    {"OriginOnRightEdgeIsOffScreen",
     {{MakeRect(-1440, 0, 1440, 900)}, 22},
     MakeRect(100, 500, 400, 300),
     {-778, 100, 22 + (0 - 500), 500}},
    {"NullWindowIsEmptyFrameAtOrigin", kLaptop, std::nullopt, {922, 0, 22 + (900 - 0), 0}},
    {"HugeValuesSaturate",
     kLaptop,
     MakeRect(1e12, -1e12, 1e12, 1e12),
     {/*trunc(kIntMax - 1e12)*/ kIntMin, kIntMax, /*22 + 900 + 1e12*/ kIntMax, kIntMax}},
    {"NaNGivesZero", kLaptop, MakeRect(std::nan(""), 500, 400, 300), {122, 0, 422, 0}},
};
// The generator turns each case name into the test name, so names must be unique valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Window, MeasureTest, testing::ValuesIn(kMeasureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Changing the display between two measurements of the same window shows that S and M are read on
// every call. Before: bottom 22 + 400 = 422, top 122. After (S = 1200, M = 25): bottom 25 + 700 =
// 725, top 425.
TEST_F(GlueTest, MeasuringReadsScreensAnewEachCall) {
  appkit::Window window(MakeRect(100, 500, 400, 300));
  GlueRect before{};
  CocoaGlue_GetWindowRect(window.Handle(), &before);
  Display{{MakeRect(0, 0, 1920, 1200)}, 25}.Apply();
  GlueRect after{};
  CocoaGlue_GetWindowRect(window.Handle(), &after);
  EXPECT_EQ(before, (GlueRect{122, 100, 422, 500}));
  EXPECT_EQ(after, (GlueRect{725 - 300, 100, 25 + (1200 - 500), 500}));
}

// Passes if the call returns without crashing, and the leak check still runs.
TEST_F(GlueTest, MeasuringIntoNullRectIsHarmless) {
  appkit::Window window(MakeRect(100, 500, 400, 300));
  CocoaGlue_GetWindowRect(window.Handle(), nullptr);
}

// --- Placing ------------------------------------------------------------------

struct PlaceCase {
  const char* name;
  Display display;
  // Glue top coordinate, counted downward from the menu bar, as CocoaGlue_GetWindowRect returns
  // it.
  int top;
  // Glue left coordinate, equal to the platform x.
  int left;
  std::optional<Rect> expected;  // none: the window stays where it was
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceTest : public GlueTest, public testing::WithParamInterface<PlaceCase> {};

// Measures as {122, 100, 422, 500} under kLaptop, which RestoresMeasuredPosition feeds back to get
// this same frame.
const Rect kStart = MakeRect(100, 500, 400, 300);

// A rejected corner must leave both the frame and the change count untouched. An accepted one
// gives exactly one frame change.
TEST_P(PlaceTest, MovesTopLeftCornerOnlyOntoAScreen) {
  const PlaceCase& c = GetParam();
  c.display.Apply();
  appkit::Window window(kStart);
  // Top comes before left in the argument order.
  CocoaGlue_SetWindowPos(window.Handle(), c.top, c.left);
  EXPECT_EQ(window.Frame(), c.expected.value_or(kStart));
  EXPECT_EQ(window.FrameChangeRecord().count, c.expected ? 1 : 0);
}

// The two screens share the edge x = 1440, and that edge belongs to the right screen.
const Display kTwoSideBySide{{MakeRect(0, 0, 1440, 900), MakeRect(1440, 0, 1024, 768)}, 22};
// The screens leave a 100-point gap, x 1440 to 1540, so a corner placed there is on no screen.
const Display kTwoWithGap{{MakeRect(0, 0, 1440, 900), MakeRect(1540, 0, 1024, 768)}, 22};

// The corner's platform y is Y = (S - top) + M; the frame's y is Y - 300.
const PlaceCase kPlaceCases[] = {
    {"RestoresMeasuredPosition", kLaptop, 122, 100, MakeRect(100, (900 - 122) + 22 - 300, 400, 300)},
    {"MovesOnSameScreen", kLaptop, 200, 300, MakeRect(300, (900 - 200) + 22 - 300, 400, 300)},
    {"MovesOntoSecondScreen", kTwoSideBySide, 222, 1500, MakeRect(1500, 700 - 300, 400, 300)},
    // (1480, 700) lies between the screens, though most of the window would show.
    {"GapBetweenScreensLeavesWindow", kTwoWithGap, 222, 1480, std::nullopt},
    {"NoRememberedPositionLeavesWindow", kLaptop, -32768, -32768, std::nullopt},
    {"NoRememberedPositionOnAScreenThatReachesIt",
     {{MakeRect(0, 0, 1440, 900), MakeRect(-33000, 33000, 1000, 1000)}, 22},
     -32768,
     -32768,
     MakeRect(-32768, (900 + 32768) + 22 - 300, 400, 300)},
    {"LeftEdgeBelongsToScreen", kLaptop, 122, 0, MakeRect(0, 500, 400, 300)},
    {"RightEdgeIsOffScreen", kLaptop, 122, 1440, std::nullopt},
    {"BottomEdgeBelongsToScreen", kLaptop, 922, 100, MakeRect(100, (900 - 922) + 22 - 300, 400, 300)},
    {"TopEdgeIsOffScreen", kLaptop, 22, 100, std::nullopt},
    {"SharedEdgeBelongsToRightScreen", kTwoSideBySide, 222, 1440, MakeRect(1440, 400, 400, 300)},
    {"NoScreenAtOrigin",
     {{MakeRect(100, 100, 800, 600)}, 22},
     -500,
     200,
     MakeRect(200, (0 + 500) + 22 - 300, 400, 300)},
    {"NoScreens", {{}, 22}, 122, 100, std::nullopt},
};
// Same naming scheme as the measuring cases.
INSTANTIATE_TEST_SUITE_P(Window, PlaceTest, testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Passes if the call with a null window returns without crashing.
TEST_F(GlueTest, PlacingNullWindowIsHarmless) { CocoaGlue_SetWindowPos(nullptr, 122, 100); }

// --- Resizing -----------------------------------------------------------------

struct ResizeCase {
  const char* name;
  Rect start;
  // Height comes before width, matching the argument order of CocoaGlue_SetWindowSize.
  int height;
  int width;
  Rect expected;
};
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class ResizeTest : public GlueTest, public testing::WithParamInterface<ResizeCase> {};

// The top edge y + h stays fixed while the size changes. Shrink: y' = 500 + 300 - 200 = 600, so
// the top stays at 800.
TEST_P(ResizeTest, KeepsTopLeftCorner) {
  const ResizeCase& c = GetParam();
  appkit::Window window(c.start);
  CocoaGlue_SetWindowSize(window.Handle(), c.height, c.width);
  EXPECT_EQ(window.Frame(), c.expected);
  // Exactly one frame change, redrawn without animation.
  EXPECT_EQ(window.FrameChangeRecord().count, 1);
  EXPECT_TRUE(window.FrameChangeRecord().display);
  EXPECT_FALSE(window.FrameChangeRecord().animate);
}

// y' = y + h - height.
const ResizeCase kResizeCases[] = {
    {"Shrink", MakeRect(100, 500, 400, 300), 200, 300, MakeRect(100, 500 + 300 - 200, 300, 200)},
    {"Grow", MakeRect(100, 500, 400, 300), 500, 600, MakeRect(100, 500 + 300 - 500, 600, 500)},
    {"OffScreenWithoutScreenTest", MakeRect(5000, 5000, 10, 10), 20, 30,
     MakeRect(5000, 5000 + 10 - 20, 30, 20)},
};
// Same naming scheme as the measuring cases.
INSTANTIATE_TEST_SUITE_P(Window, ResizeTest, testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Passes if resizing a null window returns without crashing.
TEST_F(GlueTest, ResizingNullWindowIsHarmless) { CocoaGlue_SetWindowSize(nullptr, 10, 10); }

// --- Screens, menu bar, focus -------------------------------------------------

TEST_F(GlueTest, ScreenWithPointGivesFirstScreenInOrder) {
  // The screens overlap between x = 1000 and 1440. A point at 1200 lies in both and goes to the
  // first. At 1440 the point sits on screen 0's excluded right edge, so it goes to screen 1. At
  // 2440 it sits on screen 1's right edge, so no screen holds it.
  const Display overlapping{{MakeRect(0, 0, 1440, 900), MakeRect(1000, 0, 1440, 900)}, 22};
  overlapping.Apply();
  const auto screens = appkit::Screens();
  EXPECT_EQ(CocoaGlue_ScreenWithPoint(1200, 10), screens[0]);
  EXPECT_EQ(CocoaGlue_ScreenWithPoint(1440, 10), screens[1]);
  EXPECT_EQ(CocoaGlue_ScreenWithPoint(2440, 10), nullptr);
  // Screen 0 holds the origin here. MenuBarScreenNeedNotBeFirst shows that list order alone does
  // not decide this.
  EXPECT_EQ(CocoaGlue_ScreenWithMenuBar(), screens[0]);
}

// A screen with zero width or zero height holds no point, not even the origin, so no screen has
// the menu bar.
TEST_F(GlueTest, EmptyScreenHoldsNoPoint) {
  Display{{MakeRect(0, 0, 0, 900), MakeRect(0, 0, 1440, 0)}, 22}.Apply();
  EXPECT_EQ(CocoaGlue_ScreenWithMenuBar(), nullptr);
}

// 22.9 truncates to 22. Without a main menu the height is 0.
TEST_F(GlueTest, MenuBarHeightTruncatesTowardZero) {
  Display{kLaptop.screens, 22.9}.Apply();
  EXPECT_EQ(CocoaGlue_MenuBarHeight(), 22);
  Display{kLaptop.screens, std::nullopt}.Apply();
  EXPECT_EQ(CocoaGlue_MenuBarHeight(), 0);
}

TEST_F(GlueTest, HandleIsTheWindow) {
  appkit::Window window(kStart);
  // The handle maps back to the very window object, and a null handle maps to null.
  EXPECT_EQ(CocoaGlue_GetNSWindowFromDlg(window.Handle()), &window);
  EXPECT_EQ(CocoaGlue_GetNSWindowFromDlg(nullptr), nullptr);
}

// The most recently focused window becomes key and frontmost. Focusing null changes neither.
TEST_F(GlueTest, FocusMakesWindowKeyAndFront) {
  appkit::Window first(kStart);
  appkit::Window second(kStart);
  CocoaGlue_SetWindowFocus(first.Handle());
  CocoaGlue_SetWindowFocus(second.Handle());
  EXPECT_TRUE(second.IsKeyWindow());
  EXPECT_FALSE(first.IsKeyWindow());
  // Front-to-back order, so second comes first.
  EXPECT_EQ(appkit::Window::OrderedWindows(), (std::vector<appkit::Window*>{&second, &first}));
  CocoaGlue_SetWindowFocus(nullptr);
  EXPECT_TRUE(second.IsKeyWindow());
}

// --- Titles -------------------------------------------------------------------

using Units = std::vector<unsigned short>;
// Fill value that marks every unit the copy did not write.
constexpr unsigned short kUntouched = 0xAAAA;

struct TitleCopyCase {
  const char* name;
  // Buffer size in UTF-16 units, counting the terminator.
  unsigned long capacity;
  // Holds every buffer unit after the call, so writes past the terminator are caught too.
  Units expected;  // the whole buffer of 8 units afterwards
};
void PrintTo(const TitleCopyCase& c, std::ostream* os) { *os << c.name; }

class TitleCopyTest : public GlueTest, public testing::WithParamInterface<TitleCopyCase> {};

// Copies min(length, capacity - 1) units and then a terminator. "Tempo" with capacity 3 gives 'T',
// 'e', 0. Capacity 0 writes nothing at all.
TEST_P(TitleCopyTest, CopiesAtMostCapacityLessOne) {
  appkit::Window window(kStart, u"Tempo");
  Units buffer(8, kUntouched);
  CocoaGlue_GetWindowTitle(window.Handle(), buffer.data(), GetParam().capacity);
  EXPECT_EQ(buffer, GetParam().expected);
}

// Short alias so the expected buffers line up.
constexpr unsigned short X = kUntouched;
const TitleCopyCase kTitleCopyCases[] = {
    {"CapacityZeroWritesNothing", 0, {X, X, X, X, X, X, X, X}},
    {"CapacityOneWritesOnlyTerminator", 1, {0, X, X, X, X, X, X, X}},
    {"CapacityThreeCutsToTwo", 3, {'T', 'e', 0, X, X, X, X, X}},
    {"CapacityOfLengthCutsLastUnit", 5, {'T', 'e', 'm', 'p', 0, X, X, X}},
    {"CapacityOfLengthPlusOneCopiesAll", 6, {'T', 'e', 'm', 'p', 'o', 0, X, X}},
    {"LargerCapacityCopiesAll", 8, {'T', 'e', 'm', 'p', 'o', 0, X, X}},
};
// Same naming scheme as the measuring cases.
INSTANTIATE_TEST_SUITE_P(Window, TitleCopyTest, testing::ValuesIn(kTitleCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Units pass through unchecked both ways: the surrogate pair and the lone low surrogate survive
// setting and reading back.
TEST_F(GlueTest, SetTitleKeepsEveryUnit) {
  appkit::Window window(kStart, u"old");
  const Units title{'Z', 0xE9, 0xD83D, 0xDE00, 0xDC00, 0};  // a pair and a lone low surrogate
  CocoaGlue_SetWindowTitle(window.Handle(), title.data());
  EXPECT_EQ(window.Title(), (std::u16string{u'Z', 0xE9, 0xD83D, 0xDE00, 0xDC00}));
  Units back(8, kUntouched);
  // A capacity of 8 exceeds length 5 + 1, so the whole title and its terminator are copied.
  CocoaGlue_GetWindowTitle(window.Handle(), back.data(), back.size());
  EXPECT_EQ(back, (Units{'Z', 0xE9, 0xD83D, 0xDE00, 0xDC00, 0, X, X}));
}

// A buffer holding only the terminator sets an empty title.
TEST_F(GlueTest, SetEmptyTitle) {
  appkit::Window window(kStart, u"old");
  const unsigned short empty[] = {0};
  CocoaGlue_SetWindowTitle(window.Handle(), empty);
  EXPECT_EQ(window.Title(), u"");
}

// A null window still gets a terminator written at buffer[0]. A null title or null buffer leaves
// the title as it was.
TEST_F(GlueTest, NullWindowOrTitle) {
  Units buffer(3, kUntouched);
  CocoaGlue_GetWindowTitle(nullptr, buffer.data(), buffer.size());
  EXPECT_EQ(buffer, (Units{0, X, X}));
  const unsigned short title[] = {'a', 0};
  CocoaGlue_SetWindowTitle(nullptr, title);
  appkit::Window window(kStart, u"kept");
  CocoaGlue_SetWindowTitle(window.Handle(), nullptr);
  CocoaGlue_GetWindowTitle(window.Handle(), nullptr, 4);
  EXPECT_EQ(window.Title(), u"kept");
}

TEST_F(GlueTest, StringFromUTF16) {
  // A null input gives null.
  EXPECT_EQ(CocoaGlue_GetStringFromUTF16(nullptr), nullptr);
  const unsigned short text[] = {'a', 0xD83D, 0xDE00, 0, 'b', 0};
  // Conversion stops at the first 0, so the 'b' after it is dropped. The caller owns the result
  // and must release it, or TearDown reports a leak.
  CFStringRef string = CocoaGlue_GetStringFromUTF16(text);
  ASSERT_NE(string, nullptr);
  // Length is in UTF-16 units: 'a' plus the pair, 3 units.
  Units units(static_cast<std::size_t>(CFStringGetLength(string)));
  CFStringGetCharacters(string, CFRangeMake(0, CFStringGetLength(string)), units.data());
  EXPECT_EQ(units, (Units{'a', 0xD83D, 0xDE00}));  // up to the first terminator
  CFRelease(string);
}

// Platform exceptions in title operations are logged as "name reason" and
// end the operation; the caller carries on.
TEST_F(GlueTest, PlatformExceptionInTitleIsLogged) {
  // The fault throws on title access. Setting and getting each log it once as "name reason" and
  // return normally.
  appkit::Window window(kStart, u"kept");
  window.SetTitleFault([] { throw appkit::Exception("WindowLocked", "the title cannot change now"); });
  appkit::LogCapture log;
  const unsigned short title[] = {'n', 'e', 'w', 0};
  CocoaGlue_SetWindowTitle(window.Handle(), title);
  Units buffer(4, kUntouched);
  CocoaGlue_GetWindowTitle(window.Handle(), buffer.data(), buffer.size());
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"WindowLocked the title cannot change now",
                                                      "WindowLocked the title cannot change now"}));
  window.SetTitleFault(nullptr);
  // With the fault removed, the title still reads "kept", so the failed set changed nothing.
  EXPECT_EQ(window.Title(), u"kept");
}

// Exceptions that are not platform exceptions leave both calls uncaught, and nothing is logged.
TEST_F(GlueTest, OtherExceptionsPassThrough) {
  appkit::Window window(kStart, u"kept");
  window.SetTitleFault([] { throw std::runtime_error("not a platform exception"); });
  appkit::LogCapture log;
  const unsigned short title[] = {'n', 'e', 'w', 0};
  EXPECT_THROW(CocoaGlue_SetWindowTitle(window.Handle(), title), std::runtime_error);
  Units buffer(4, kUntouched);
  EXPECT_THROW(CocoaGlue_GetWindowTitle(window.Handle(), buffer.data(), buffer.size()), std::runtime_error);
  EXPECT_TRUE(log.Messages().empty());
}

}  // namespace
