// The dialog helper layer: what reaches the host, and what happens to the
// dialog window.
#include "dialog/dialog_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/appkit_exception.h"
#include "platform/appkit_log.h"
#include "platform/appkit_menu.h"
#include "platform/appkit_screen.h"
#include "platform/appkit_window.h"
#include "platform/cf_base.h"
#include "tests/dialog/recording_host.h"

namespace appkit {
// Lets googletest print a Rect in failure messages as (x, y, width, height); it sits in namespace
// appkit so argument-dependent lookup finds it for the EXPECT_EQ on window frames.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
}  // namespace appkit

namespace {

using appkit::MakeRect;
using Calls = std::vector<std::string>;

// A dialog window on one 1440 x 900 screen under a 22-point menu bar; the
// host records what the helpers ask of it.
class HelperTest : public testing::Test {
 protected:
  // Every test starts from one 1440 x 900 screen, a 22-point menu bar and an empty host log;
  // pointing testhost::Dialog at this window's handle makes the log print that handle as "dialog".
  void SetUp() override {
    appkit::SetScreenFrames({MakeRect(0, 0, 1440, 900)});
    appkit::SetMainMenuBarHeight(22);
    testhost::Reset();
    testhost::Dialog() = window_.Handle();
  }
  void TearDown() override {
    // Each recorded host call also recorded the interface version it was made with, so this checks
    // that every call the test made carried PDK_INTERFACE_VERSION.
    for (int version : testhost::Versions()) EXPECT_EQ(version, PDK_INTERFACE_VERSION);
  }

  // Frame origin (100, 500), size 400 x 300, title "old": the position tests derive their stored
  // top from these numbers, and the title tests check whether "old" survives.
  appkit::Window window_{MakeRect(100, 500, 400, 300), u"old"};
};

// --- Forwarding to the host ---------------------------------------------------

TEST_F(HelperTest, ShowControlPassesShowFlag) {
  QKFX_ShowControl(window_.Handle(), 24, 1);
  QKFX_ShowControl(window_.Handle(), 24, 0);
  // The show flag reaches the host unchanged, including a value other than 0 or 1.
  QKFX_ShowControl(window_.Handle(), 7, 2);
  EXPECT_EQ(testhost::Calls(), (Calls{"FX_ShowHideDlgItem dialog 24 1", "FX_ShowHideDlgItem dialog 24 0",
                                      "FX_ShowHideDlgItem dialog 7 2"}));
}

// The title argument is dropped, and the owner reaches the host as null even when a window is
// given; the style is logged in decimal (0x1040 reads 4160), the reserved argument is 0, and the
// helper returns whatever the host answered.
TEST_F(HelperTest, MessageBoxPassesTextAndStyleButNotTitle) {
  testhost::AlertAnswer() = FX_ANSWER_YES;
  EXPECT_EQ(QKFX_MessageBox(window_.Handle(), "Remove all?", "Are you sure?", 4), FX_ANSWER_YES);
  testhost::AlertAnswer() = FX_ANSWER_NO;
  EXPECT_EQ(QKFX_MessageBox(nullptr, "Note", "Title", 0x1040), FX_ANSWER_NO);
  EXPECT_EQ(testhost::Calls(),
            (Calls{"FX_AlertMessage null 4 0 \"Remove all?\"", "FX_AlertMessage null 4160 0 \"Note\""}));
}

TEST_F(HelperTest, SetDlgItemUserPassesModeAndValue) {
  // The host prints values with %.17g, so 1.5 appears exactly as "1.5" in the log.
  QKFX_SetDlgItemUser(window_.Handle(), 5, 2, 1.5);
  EXPECT_EQ(testhost::Calls(), Calls{"FX_SetDlgItemUser dialog 5 2 1.5"});
}

// Neither request calls the host, moves the window or makes it the key window.
TEST_F(HelperTest, RangeAndFocusRequestsHaveNoEffect) {
  QKFX_SetUpDownCtrlRange(window_.Handle(), 11, 20, 600);
  FTX_SetFinaleInFocus(1);
  EXPECT_TRUE(testhost::Calls().empty());
  EXPECT_EQ(window_.FrameChangeRecord().count, 0);
  EXPECT_FALSE(window_.IsKeyWindow());
}

// --- Stepping a measurement field ---------------------------------------------

struct StepCase {
  const char* name;
  double value;
  double step;
  double lower;
  double upper;
  // The value the host's field must hold after the press, worked out as in the formula above
  // kStepCases.
  double expected;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepTest : public HelperTest, public testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, ClampsUpperFirstLowerLast) {
  const StepCase& c = GetParam();
  // Seeds control 10 in the host so that the helper's read has a value to step from.
  testhost::Fields()[10] = c.value;
  QKFX_UpDownEVPUPressed(window_.Handle(), 10, c.step, c.lower, c.upper, 3);
  // The host's field holds what was written back.
  EXPECT_EQ(testhost::Fields()[10], c.expected);
  // Exactly one read and then one write, both with mode 3; the write is checked only as a prefix
  // because the field's value is already checked above.
  ASSERT_EQ(testhost::Calls().size(), 2u);
  EXPECT_EQ(testhost::Calls()[0], "FX_GetDlgItemUser dialog 10 3");
  EXPECT_EQ(testhost::Calls()[1].rfind("FX_SetDlgItemUser dialog 10 3 ", 0), 0u) << testhost::Calls()[1];
}

// max(lower, min(upper, value + step)).
const StepCase kStepCases[] = {
    {"StopsAtUpper", 10, 5, 0, 12, /*min(12, 15)*/ 12},
    {"StopsAtLower", 10, -20, 0, 12, /*max(0, -10)*/ 0},
    {"InsideWithoutRounding", 10, 1.25, 0, 12, 11.25},
    {"NegativeStepInside", 10, -2.5, 0, 12, 7.5},
    {"CrossedLimitsGiveLower", 10, 5, 5, 3, /*max(5, min(3, 15))*/ 5},
    {"CrossedLimitsGiveLowerWhateverTheValue", -100, 1, 5, 3, 5},
};
// The generator turns each case's name into the test name, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Field, StepTest, testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Dialog position ----------------------------------------------------------

struct PositionPair {
  const char* name;
  // Both pairs share one signature, so one set of tests runs against each pair.
  void (*store)(OpaqueCocoaWindow*, short*, short*);
  void (*restore)(OpaqueCocoaWindow*, short*, short*);
};
void PrintTo(const PositionPair& c, std::ostream* os) { *os << c.name; }

class PositionTest : public HelperTest, public testing::WithParamInterface<PositionPair> {};

TEST_P(PositionTest, StoredPositionRestoresWindow) {
  short left = 0;
  short top = 0;
  // The window's top edge lies at 500 + 300 = 800 above the bottom of the 900-point screen, which
  // is 100 below its top, and the menu bar adds 22.
  GetParam().store(window_.Handle(), &left, &top);
  EXPECT_EQ(left, 100);
  EXPECT_EQ(top, 122);  // 22 + (900 - 500) - 300

  // Moves the window away first, so the restore has to move it back to (100, 500).
  window_.SetFrameTopLeftPoint({600, 400});
  GetParam().restore(window_.Handle(), &left, &top);
  EXPECT_EQ(window_.Frame(), MakeRect(100, 500, 400, 300));
}

TEST_P(PositionTest, NoRememberedPositionLeavesWindow) {
  // -32768 in both coordinates means nothing was remembered, and the restore must leave the frame
  // untouched.
  short left = -32768;
  short top = -32768;
  GetParam().restore(window_.Handle(), &left, &top);
  EXPECT_EQ(window_.FrameChangeRecord().count, 0);
}

const PositionPair kPositionPairs[] = {
    {"QKFX", &QKFX_StoreDlgPos, &QKFX_SetDlgPos},
    {"FTX", &FTX_GetDlgPos, &FTX_SetDlgPos},
};
INSTANTIATE_TEST_SUITE_P(Dialog, PositionTest, testing::ValuesIn(kPositionPairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelperTest, StoredPositionKeepsLow16Bits) {
  // Coordinates beyond the range of short are stored as their low 16 bits: left 70000 becomes
  // 4464, and top 22 + 70900 - 300 = 70622 becomes 5086.
  window_.SetFrame(MakeRect(70000, -70000, 400, 300), false, false);
  short left = 0;
  short top = 0;
  QKFX_StoreDlgPos(window_.Handle(), &left, &top);
  EXPECT_EQ(left, 70000 - 65536);
  EXPECT_EQ(top, (22 + (900 + 70000) - 300) - 65536);
}

// A null left does not stop top from being stored; with both pointers null the store is only
// required to return, and a restore that lacks left moves nothing.
TEST_F(HelperTest, NullPositionPointers) {
  short top = 0;
  QKFX_StoreDlgPos(window_.Handle(), nullptr, &top);
  EXPECT_EQ(top, 122);
  QKFX_StoreDlgPos(window_.Handle(), nullptr, nullptr);
  QKFX_SetDlgPos(window_.Handle(), nullptr, &top);
  EXPECT_EQ(window_.FrameChangeRecord().count, 0);
}

// --- Window title from 8-bit text ---------------------------------------------

struct TitleCase {
  const char* name;
  const char* text;
  std::u16string expected;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class TitleTest : public HelperTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, SetsTitle) {
  // Comparing the live-object count before and after shows that the conversion released every
  // platform object it created.
  const long live = FXPlatform_LiveObjectCount();
  FTX_SetWindowTitle(window_.Handle(), GetParam().text);
  EXPECT_EQ(window_.Title(), GetParam().expected);
  EXPECT_EQ(FXPlatform_LiveObjectCount(), live);
}

// Each text is given as 8-bit bytes and compared with the UTF-16 title the window ends up with.
const TitleCase kTitleCases[] = {
    {"DialogTitle", "ZI Rudid v1.06", u"ZI Rudid v1.06"},
    {"Empty", "", u""},
    {"Utf8", "Caf\xC3\xA9", u"Caf\u00E9"},
    // Not UTF-8 as a whole, so every byte is read as Mac OS Roman.
    {"InvalidUtf8ReadAsMacRoman", "\xC3\xA9\x8A", u"\u221A\u00A9\u00E4"},
};
INSTANTIATE_TEST_SUITE_P(Window, TitleTest, testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelperTest, NullTitleChangesNothing) {
  FTX_SetWindowTitle(window_.Handle(), nullptr);
  EXPECT_EQ(window_.Title(), u"old");
}

// The title setter throws here; the helper must log the exception's name and reason as one line,
// release what it created and return with the title unchanged.
TEST_F(HelperTest, TitleExceptionIsLoggedAndReturns) {
  window_.SetTitleFault([] { throw appkit::Exception("WindowLocked", "not now"); });
  appkit::LogCapture log;
  const long live = FXPlatform_LiveObjectCount();
  FTX_SetWindowTitle(window_.Handle(), "ZI Rudid v1.06");
  EXPECT_EQ(FXPlatform_LiveObjectCount(), live);
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"WindowLocked not now"});
  window_.SetTitleFault(nullptr);
  EXPECT_EQ(window_.Title(), u"old");
}

// --- Text conversions ---------------------------------------------------------

struct ItoaCase {
  const char* name;
  int value;
  const char* expected;
};
void PrintTo(const ItoaCase& c, std::ostream* os) { *os << c.name; }

class ItoaTest : public testing::TestWithParam<ItoaCase> {};

// dest is filled with '#' first: the returned count must be the text's length without its
// terminator, and the byte just past the terminator must still be '#', so no more than length plus
// one bytes are written.
TEST_P(ItoaTest, WritesDecimal) {
  char dest[16];
  std::memset(dest, '#', sizeof dest);
  const int written = qkitoa(GetParam().value, dest, 0);
  EXPECT_STREQ(dest, GetParam().expected);
  EXPECT_EQ(written, static_cast<int>(std::strlen(GetParam().expected)));
  EXPECT_EQ(dest[written + 1], '#');
}

const ItoaCase kItoaCases[] = {
    {"Zero", 0, "0"},
    {"Positive", 600, "600"},
    {"Negative", -32768, "-32768"},
    {"Largest", INT_MAX, "2147483647"},
    {"Smallest", INT_MIN, "-2147483648"},
};
INSTANTIATE_TEST_SUITE_P(Number, ItoaTest, testing::ValuesIn(kItoaCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItoaNullTest, NullDestWritesNothing) { EXPECT_EQ(qkitoa(5, nullptr, 0), 0); }

// Fill byte for destination bytes that the conversion must not write.
constexpr unsigned char kUntouched = 0xEE;

struct PascalCase {
  const char* name;
  std::string source;  // converted with its terminator
  // The length byte expected at dest[0], which is also the number of characters copied.
  std::size_t copied;
};
void PrintTo(const PascalCase& c, std::ostream* os) { *os << c.name; }

class PascalTest : public testing::TestWithParam<PascalCase> {};

// Checks the length byte, the characters copied after it, and that the byte after them still holds
// the fill value, because a Pascal string has no terminator.
TEST_P(PascalTest, CopiesAtMost255) {
  const PascalCase& c = GetParam();
  std::vector<unsigned char> dest(300, kUntouched);
  QKFXMAC_CopyCStringToPascal(c.source.c_str(), dest.data());
  EXPECT_EQ(dest[0], c.copied);
  EXPECT_EQ(std::string(dest.begin() + 1, dest.begin() + 1 + static_cast<long>(c.copied)),
            c.source.substr(0, c.copied));
  EXPECT_EQ(dest[c.copied + 1], kUntouched);  // no terminator
}

// Letters cycles through a to z, so cuts at different lengths give different text; for example,
// Letters(28) ends in "ab".
std::string Letters(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text.push_back(static_cast<char>('a' + i % 26));
  return text;
}

const PascalCase kPascalCases[] = {
    {"Short", "abc", 3},
    {"Empty", "", 0},
    {"Exactly255", Letters(255), 255},
    {"Cut300To255", Letters(300), 255},
};
INSTANTIATE_TEST_SUITE_P(Text, PascalTest, testing::ValuesIn(kPascalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Source and destination are one buffer: the five characters move up one byte over the terminator,
// and the two bytes after it stay untouched.
TEST(PascalInPlaceTest, MovesCharactersUpOneByte) {
  unsigned char text[8] = {'h', 'e', 'l', 'l', 'o', 0, kUntouched, kUntouched};
  QKFXMAC_CopyCStringToPascal(reinterpret_cast<const char*>(text), text);
  const unsigned char expected[8] = {5, 'h', 'e', 'l', 'l', 'o', kUntouched, kUntouched};
  EXPECT_EQ(std::memcmp(text, expected, sizeof text), 0);
}

// In place with 301 bytes: the length byte 255 and the first 255 letters fill text[0] to
// text[255], and text[256] to text[299] keep the letters they held before.
TEST(PascalInPlaceTest, CutsAt255AndLeavesTheRest) {
  const std::string original = Letters(300);
  std::vector<unsigned char> text(original.begin(), original.end());
  text.push_back(0);
  QKFXMAC_CopyCStringToPascal(reinterpret_cast<const char*>(text.data()), text.data());
  EXPECT_EQ(text[0], 255);
  EXPECT_EQ(std::string(text.begin() + 1, text.begin() + 256), original.substr(0, 255));
  EXPECT_EQ(std::string(text.begin() + 256, text.begin() + 300), original.substr(256));
}

// A null source writes only a zero length byte, and a null destination must simply return.
TEST(PascalNullTest, NullSourceGivesEmptyString) {
  unsigned char dest[3] = {9, kUntouched, kUntouched};
  QKFXMAC_CopyCStringToPascal(nullptr, dest);
  EXPECT_EQ(dest[0], 0);
  EXPECT_EQ(dest[1], kUntouched);
  QKFXMAC_CopyCStringToPascal("abc", nullptr);
}

}  // namespace
