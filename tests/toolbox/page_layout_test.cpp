// Systems on pages, the page of a system, system heights and the layout
// summary, against fxhost's layout through the real bindings.
#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_score_records.h"
#include "tests/toolbox/toolbox_host.h"
#include "toolbox/layout_info.h"
#include "toolbox/page_layout.h"

namespace {

using toolboxtest::Entry;
using toolboxtest::Layout;

// Ten systems of one staff: page 1 holds systems 1 to 3, pages 2, 4 and 5
// none, page 3 systems 4 to 8 and page 6 systems 9 and 10.
fxhost::LayoutModel PagesWithGaps() {
  fxhost::LayoutModel layout = Layout(1, 10, 1);
  layout.pages.resize(6, layout.pages.front());
  const int counts[] = {3, 0, 5, 0, 0, 2};
  for (int p = 0; p < 6; ++p) layout.pages[static_cast<std::size_t>(p)].systems = counts[p];
  layout.LayOut(1, 6);
  return layout;
}

class Pages : public toolboxtest::ToolboxTest {
 protected:
  void SetUp() override {
    ToolboxTest::SetUp();
    UseLayout(10, PagesWithGaps());
  }
  struct Range {
    unsigned short result;
    short first, last;
    bool operator==(const Range&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Range& r) {
      return out << r.result << " (" << r.first << " to " << r.last << ")";
    }
  };
  static Range RangeOf(short page) {
    Range range{0, -7, -7};
    range.result = FTX_SystemRangeOnPage(page, &range.first, &range.last);
    return range;
  }
};

TEST_F(Pages, SystemRangesFollowTheNextPageWithSystems) {
  EXPECT_EQ(RangeOf(1), (Range{0, 1, 3}));
  EXPECT_EQ(RangeOf(2), (Range{0, 0, 0}));  // holds no system
  // Two pages without systems, then page 6 starting at system 9: 9 - 1 = 8.
  EXPECT_EQ(RangeOf(3), (Range{0, 4, 8}));
  // The last page with systems runs to the number of staff systems.
  EXPECT_EQ(RangeOf(6), (Range{0, 9, 10}));
  EXPECT_EQ(RangeOf(7), (Range{11, -7, -7}));
  EXPECT_EQ(RangeOf(0), (Range{11, -7, -7}));
  short first = 0;
  EXPECT_EQ(FTX_SystemRangeOnPage(1, &first, nullptr), 2);
  EXPECT_EQ(FTX_SystemRangeOnPage(1, nullptr, &first), 2);
}

TEST_F(Pages, PagesNotLaidOutAreLaidOutByTheHostFirst) {
  for (int p : {3, 4, 6})
    document_.MutableLayout().pages[static_cast<std::size_t>(p) - 1].spec.firstSystem = 0;
  Trace();
  EXPECT_EQ(RangeOf(3), (Range{0, 4, 8}));
  // The page itself, then each following page met before one with systems.
  EXPECT_EQ(Calls("FX_UpdateLayout"), (std::vector<std::string>{"FX_UpdateLayout(3, 0, 0x1B200000)",
                                                                "FX_UpdateLayout(4, 0, 0x1B200000)",
                                                                "FX_UpdateLayout(6, 0, 0x1B200000)"}));
  EXPECT_TRUE(document_.Layout().AllLaidOut());
  Trace();
  EXPECT_EQ(RangeOf(3), (Range{0, 4, 8}));
  EXPECT_TRUE(Calls("FX_UpdateLayout").empty());
}

TEST_F(Pages, FindPageForSystemGivesThePageThatHoldsIt) {
  struct Case {
    short system, page;
  };
  for (const Case& c : std::vector<Case>{{1, 1},
                                         {3, 1},
                                         {4, 3},
                                         // Pages 4 and 5 stand between page 3 and page 6 but hold nothing.
                                         {8, 3},
                                         {9, 6},
                                         // On the last page: the page itself, not the one after it.
                                         {10, 6},
                                         {11, 0},
                                         {0, 0},
                                         {-1, 0}}) {
    EXPECT_EQ(QKGEN_FindPageForSystem(c.system), c.page) << "system " << c.system;
  }
  document_.MutableLayout().pages[2].spec.firstSystem = 0;  // page 3 not laid out
  EXPECT_EQ(QKGEN_FindPageForSystem(5), 0);
}

// One system whose list holds three staves at offsets 0, -300 and -600, the
// middle one hidden; every field of the system and of its page set.
class SystemLayout : public toolboxtest::ToolboxTest {
 protected:
  void SetUp() override {
    ToolboxTest::SetUp();
    fxhost::LayoutModel layout = Layout(3, 6, 2);
    layout.pages.insert(layout.pages.begin() + 1, layout.pages.front());
    layout.pages[1].systems = 0;  // pages: 1-2, none, 3-4, 5-6
    layout.staffFlags[1] = 0x4000;
    EDTStaffSystemSpec& s = layout.systems[2].spec;
    s.top = -20;
    s.left = 10;
    s.right = -10;
    s.bottom = -96;
    s.distance = -150;
    s.percent = 75;
    EDTPageSpec& p = layout.pages[2].spec;
    p.height = 3000;
    p.width = 2000;
    p.marginTop = -100;
    p.marginLeft = 50;
    p.marginBottom = 60;
    p.marginRight = -70;
    p.percent = 90;
    layout.LayOut(1, 4);
    UseLayout(6, layout);
  }
  EDTStaffSystemSpec& System3() { return document_.MutableLayout().systems[2].spec; }
  static FTX_LAYOUTINFO Info() {
    FTX_LAYOUTINFO info{};
    info.size = sizeof info;
    return info;
  }
};

TEST_F(SystemLayout, HeightFromTheLowestVisibleStaffAndThePercentages) {
  // Lowest visible offset -600: -(-600 + -96) = 696.
  EXPECT_EQ(QKGEN_CalcStaffSystemHeight(3, nullptr, 0), 696);
  System3().flags = kSystemFlagPercent;
  EXPECT_EQ(QKGEN_CalcStaffSystemHeight(3, nullptr, 0), 522);  // 696 * 75 / 100
  EDTPageSpec page = document_.Layout().pages[2].spec;
  page.percent = 50;
  EXPECT_EQ(QKGEN_CalcStaffSystemHeight(3, &page, 1), 522);  // the page's flag is clear
  page.flags = kPageFlagPercent;
  EXPECT_EQ(QKGEN_CalcStaffSystemHeight(3, &page, 1), 261);  // 522 * 50 / 100
  EXPECT_EQ(QKGEN_CalcStaffSystemHeight(3, &page, 0), 522);
  EXPECT_EQ(QKGEN_CalcStaffSystemHeight(7, nullptr, 0), 0);  // no such system
}

TEST_F(SystemLayout, HeightOfASystemWhoseOnlyVisibleStaffIsItsTop) {
  document_.MutableLayout().staffFlags = {0, 0x4000, 0x4000};
  EXPECT_EQ(QKGEN_CalcStaffSystemHeight(3, nullptr, 0), 96);  // -(0 + -96)
  document_.MutableLayout().staffFlags = {0x4000, 0x4000, 0x4000};
  EXPECT_EQ(QKGEN_CalcStaffSystemHeight(3, nullptr, 0), 0);  // no staff visible
}

TEST_F(SystemLayout, RefusedCallsWriteNothing) {
  std::array<unsigned char, sizeof(FTX_LAYOUTINFO)> bytes;
  bytes.fill(0xAB);
  FTX_LAYOUTINFO info;
  std::memcpy(&info, bytes.data(), sizeof info);
  info.size = 100;
  EXPECT_EQ(FTX_GetLayoutInfo(3, &info, 1), 13);
  EXPECT_EQ(std::memcmp(reinterpret_cast<unsigned char*>(&info) + 2, bytes.data() + 2, sizeof info - 2), 0);
  info = Info();
  EXPECT_EQ(FTX_GetLayoutInfo(-1, &info, 1), 4);
  EXPECT_EQ(FTX_GetLayoutInfo(7, &info, 1), 4);  // above the 6 systems
  EXPECT_EQ(FTX_GetLayoutInfo(3, nullptr, 1), 2);
  FTX_LAYOUTINFO untouched = Info();
  EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
}

TEST_F(SystemLayout, SystemAndPageOfASystemOnPageThree) {
  FTX_LAYOUTINFO info = Info();
  ASSERT_EQ(FTX_GetLayoutInfo(3, &info, 1), 0);
  EXPECT_EQ(info.size, 108);
  EXPECT_EQ(info.distance, 150);
  EXPECT_EQ(info.left, 10);
  EXPECT_EQ(info.right, -10);
  EXPECT_EQ(info.bottom, 96);
  EXPECT_EQ(info.span, 600);  // the visible staves at 0 and 600 below it
  EXPECT_EQ(info.percent, 75);
  EXPECT_EQ(info.one, 1);
  EXPECT_EQ(info.list, 3);
  EXPECT_EQ(info.visibleStaves, 2);
  EXPECT_EQ(info.firstVisibleSlot, 0);
  EXPECT_EQ(info.lastVisibleSlot, 2);
  EXPECT_EQ(info.firstMeasure, 3);
  EXPECT_EQ(info.lastMeasure, 3);
  EXPECT_EQ(info.measureCount, 1);
  // Page 3 holds systems 3 and 4.
  EXPECT_EQ(info.page, 3);
  EXPECT_EQ(info.pageFirstSystem, 3);
  EXPECT_EQ(info.pageSystemCount, 2);
  EXPECT_EQ(info.pageLastSystem, 4);
  EXPECT_EQ(info.pageWidth, 2000);
  EXPECT_EQ(info.pageHeight, 3000);
  EXPECT_EQ(info.pagePercent, 90);
  EXPECT_EQ(info.pagePercentApplies, 0);
  EXPECT_EQ(info.pageMarginTop, -100);
  EXPECT_EQ(info.pageMarginLeft, 50);
  EXPECT_EQ(info.pageMarginRight, -70);
  EXPECT_EQ(info.pageMarginBottom, 60);
  EXPECT_EQ(info.pageInnerWidth, 1880);   // 2000 - 50 + -70
  EXPECT_EQ(info.pageInnerHeight, 2840);  // 3000 + -100 - 60
  // 1880 - 10 + -10 = 1860, scaled by the system's 75 % (flag bit 0 clear): 1395.
  EXPECT_EQ(info.pageOffset, 1395);
  // With the top staff's base 0 on a 2022 host: top 20, height 600 + 20 + 96.
  EXPECT_EQ(info.top, 20);
  EXPECT_EQ(info.height, 716);
}

TEST_F(SystemLayout, PageOffsetWithThePagePercentageAndAnUnscaledWidth) {
  document_.MutableLayout().pages[2].spec.flags = kPageFlagPercent;
  FTX_LAYOUTINFO info = Info();
  ASSERT_EQ(FTX_GetLayoutInfo(3, &info, 1), 0);
  // 1880 - 90 * (10 - -10) / 100 = 1880 - 18 = 1862, then * 75 / 100 = 1396.
  EXPECT_EQ(info.pagePercentApplies, 1);
  EXPECT_EQ(info.pageOffset, 1396);
  System3().flags = kSystemFlagKeepWidth;
  info = Info();
  ASSERT_EQ(FTX_GetLayoutInfo(3, &info, 1), 0);
  EXPECT_EQ(info.keepsWidth, 1);
  EXPECT_EQ(info.pageOffset, 1862);
}

TEST_F(SystemLayout, WithoutThePagePartTheRecordIsZeroedFirst) {
  FTX_LAYOUTINFO info = Info();
  info.page = 99;
  info.pageOffset = 99;
  ASSERT_EQ(FTX_GetLayoutInfo(3, &info, 0), 0);
  EXPECT_EQ(info.page, 0);
  EXPECT_EQ(info.pageOffset, 0);
  EXPECT_EQ(info.height, 716);
  // The size field was zeroed with the rest: the same record is refused next.
  EXPECT_EQ(info.size, 0);
  EXPECT_EQ(FTX_GetLayoutInfo(3, &info, 0), 13);
}

TEST_F(SystemLayout, MeasureFlagFromTheFirstMeasureOnNewHostsOnly) {
  document_.MutableLayout().measureFlags[3] = kMeasureFlagLayout | 0x1;
  FTX_LAYOUTINFO info = Info();
  ASSERT_EQ(FTX_GetLayoutInfo(3, &info, 0), 0);
  EXPECT_EQ(info.measureFlag, 1);
  document_.MutableLayout().measureFlags[3] = ~kMeasureFlagLayout;
  info = Info();
  ASSERT_EQ(FTX_GetLayoutInfo(3, &info, 0), 0);
  EXPECT_EQ(info.measureFlag, 0);
  document_.MutableLayout().measureFlags[3] = kMeasureFlagLayout;
  UseHostVersion(0x05000000);  // 2000
  Trace();
  info = Info();
  ASSERT_EQ(FTX_GetLayoutInfo(3, &info, 0), 0);
  EXPECT_EQ(info.measureFlag, 0);
  EXPECT_TRUE(LoadedKeys(ot_MEASURESPEC).empty());
}

TEST_F(SystemLayout, NoVisibleStaffOrNoListEndEarly) {
  document_.MutableLayout().staffFlags = {0x4000, 0x4000, 0x4000};
  FTX_LAYOUTINFO info = Info();
  info.height = info.span = info.pageOffset = 7;
  ASSERT_EQ(FTX_GetLayoutInfo(3, &info, 1), 0);
  EXPECT_EQ(info.visibleStaves, 0);
  EXPECT_EQ(info.height, 0);
  EXPECT_EQ(info.span, 0);
  EXPECT_EQ(info.firstVisibleSlot, 0);
  EXPECT_EQ(info.lastVisibleSlot, 0);
  EXPECT_EQ(info.pageOffset, 0);

  document_.MutableLayout().systems[2].staves.clear();
  info = Info();
  EXPECT_EQ(FTX_GetLayoutInfo(3, &info, 1), -1);
  EXPECT_EQ(info.list, -1);
  EXPECT_EQ(info.visibleStaves, -1);

  // A staff of the list without a staff record.
  document_.MutableLayout().systems[2].staves = {Entry(1, 0), Entry(9, -300)};
  document_.MutableLayout().staffFlags = {0, 0, 0};
  info = Info();
  EXPECT_EQ(FTX_GetLayoutInfo(3, &info, 1), -1);
  EXPECT_EQ(info.visibleStaves, -1);
}

struct HeightCase {
  const char* name;
  std::int32_t hostVersion;
  std::uint16_t flags;
  std::int16_t staffHeight;
  std::uint16_t fallback;  // of the top staff, whose offset is 0
  std::int32_t height, top;
  friend void PrintTo(const HeightCase& c, std::ostream* out) { *out << c.name; }
};

class HeightByHostYear : public SystemLayout, public ::testing::WithParamInterface<HeightCase> {};

// Span 600, bottom 96, percentage 75; the top is 20 on new hosts and 0 on old
// ones (whose top comes from the list entry's offset 0).
TEST_P(HeightByHostYear, ScalesAsTheHostOfThatYearDid) {
  const HeightCase& c = GetParam();
  System3().flags = c.flags;
  System3().staffHeight = c.staffHeight;
  document_.MutableLayout().systems[2].staves[0].fallback = c.fallback;
  UseHostVersion(c.hostVersion);
  FTX_LAYOUTINFO info = Info();
  ASSERT_EQ(FTX_GetLayoutInfo(3, &info, 0), 0);
  EXPECT_EQ(info.height, c.height);
  EXPECT_EQ(info.top, c.top);
}

constexpr std::int32_t k2000 = 0x05000000, k2001 = 0x06000000, k2022 = 0x1B200000;
constexpr std::uint16_t kPercent = kSystemFlagPercent;

INSTANTIATE_TEST_SUITE_P(
    Years, HeightByHostYear,
    ::testing::Values(
        HeightCase{"Y2000Plain", k2000, 0, 96, 40, 600 + 0 + 96, 0},
        HeightCase{"Y2000Percent", k2000, kPercent, 96, 40, (600 + 0 + 96) * 75 / 100, 0},  // 522
        // The top staff's base: its offset 0 gives way to the fallback 40; -40 joins the top.
        HeightCase{"Y2001Plain", k2001, 0, 96, 40, 600 + (-40 + 20) + 96, -40 + 20},
        HeightCase{"Y2001PlainNoFallback", k2001, 0, 96, 0, 600 + 20 + 96, 20},
        HeightCase{"Y2001Percent", k2001, kPercent, 96, 40, (600 - 40 + 96) * 75 / 100 + 20, 20},  // 512
        HeightCase{"Y2001IgnoresStaffHeight", k2001, 0, 80, 40, 600 + (-40 + 20) + 96, -40 + 20},
        // (600 - 40 + 96) * 75 / 100 = 492; 492 * 80 / 1536 = 25 (truncated); + 20.
        HeightCase{"Y2022StaffHeight80", k2022, 0, 80, 40, 25 + 20, 20},
        // 492 * 96 / 1536 = 30 (truncated from 30.75); + 20.
        HeightCase{"Y2022PercentAtNormalHeight", k2022, kPercent, 96, 40, 30 + 20, 20},
        HeightCase{"Y2022Plain", k2022, 0, 96, 40, 600 + (-40 + 20) + 96, -40 + 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemLayout, PercentagesTruncateTowardZero) {
  // One visible staff (span 0) with top 97 and bottom -98: 0 + 97 - 98 = -1;
  // -1 * 75 / 100 is 0 toward zero (a floor would give -1).
  document_.MutableLayout().staffFlags = {0, 0x4000, 0x4000};
  System3().flags = kSystemFlagPercent;
  System3().bottom = 98;
  document_.MutableLayout().systems[2].staves[0].offset = -97;  // the old host's top
  UseHostVersion(0x05000000);
  FTX_LAYOUTINFO info = Info();
  ASSERT_EQ(FTX_GetLayoutInfo(3, &info, 0), 0);
  EXPECT_EQ(info.top, 97);
  EXPECT_EQ(info.bottom, -98);
  EXPECT_EQ(info.span, 0);
  EXPECT_EQ(info.height, 0);
}

}  // namespace
