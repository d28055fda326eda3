// Instrument lists, staff visibility and the document options, read through
// the host from fxhost's layout.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_score_records.h"
#include "tests/toolbox/toolbox_host.h"
#include "toolbox/document_options.h"
#include "toolbox/instrument_lists.h"
#include "toolbox/staff_visibility.h"

namespace {

using toolboxtest::Entry;
using toolboxtest::Layout;

class Lists : public toolboxtest::ToolboxTest {
 protected:
  // Four staves in list 0 and in system 1's list; staff 2 and 4 hidden.
  void SetUp() override {
    ToolboxTest::SetUp();
    fxhost::LayoutModel layout = Layout(4, 1, 1);
    layout.staffFlags = {0x0000, 0x4000, 0x3FFF, 0xFFFF};
    UseLayout(1, layout);
  }
};

TEST_F(Lists, VisibilityTurnsAt0x4000) {
  EXPECT_FALSE(QKGEN_IsStaffHidden(1));
  EXPECT_TRUE(QKGEN_IsStaffHidden(2));   // 0x4000
  EXPECT_FALSE(QKGEN_IsStaffHidden(3));  // 0x3FFF
  EXPECT_TRUE(QKGEN_IsStaffHidden(4));   // 0xFFFF, taken unsigned
  EXPECT_TRUE(QKGEN_CheckStaff_moreflag(3, 0x0001));
  EXPECT_FALSE(QKGEN_CheckStaff_moreflag(2, 0x3FFF));
  EXPECT_TRUE(QKGEN_CheckStaff_moreflag(4, 0x8000));
}

TEST_F(Lists, AStaffWithoutARecordReadsAsAZeroedRecord) {
  // Staff 9 does not exist: flags 0, a visible staff with no bit set, also
  // right after a hidden staff's record passed through the same stack.
  ASSERT_TRUE(QKGEN_IsStaffHidden(4));
  EXPECT_FALSE(QKGEN_IsStaffHidden(9));
  ASSERT_TRUE(QKGEN_CheckStaff_moreflag(4, 0xFFFF));
  EXPECT_FALSE(QKGEN_CheckStaff_moreflag(9, 0xFFFF));
  document_.MutableLayout().instruments.push_back(Entry(9, -1200));
  document_.MutableLayout().staffFlags.resize(3);  // staff 4 (hidden) loses its record too
  // Counting visible staves takes them as visible; counting for the layout refuses.
  EXPECT_EQ(QKGEN_CalcNoOfInstruments(0, 1), 4);  // staves 1, 3, 4 and 9
  EXPECT_EQ(FTX_CountInstruments(0, 0), -1);
}

TEST_F(Lists, CountingAllOrVisibleStavesWithOppositeFlags) {
  EXPECT_EQ(QKGEN_CalcNoOfInstruments(0, 0), 4);
  EXPECT_EQ(QKGEN_CalcNoOfInstruments(0, 1), 2);  // staves 1 and 3
  EXPECT_EQ(FTX_CountInstruments(0, 1), 4);
  EXPECT_EQ(FTX_CountInstruments(0, 0), 2);
  EXPECT_EQ(FTX_CountInstruments(1, 0), 2);  // system 1's list
  // A list without entry 0.
  EXPECT_EQ(QKGEN_CalcNoOfInstruments(7, 0), 0);
  EXPECT_EQ(FTX_CountInstruments(7, 1), -1);
}

struct ListCase {
  const char* name;
  short kind, number;
  unsigned short result;
  const char* loaded;  // the key asked for, or "" when nothing is loaded
  friend void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }
};

class InstrumentListKinds : public Lists, public ::testing::WithParamInterface<ListCase> {};

TEST_P(InstrumentListKinds, NameTheListAndCheckItsFirstEntry) {
  const ListCase& c = GetParam();
  Trace();
  EXPECT_EQ(FTX_GetInstrumentList(c.kind, c.number), c.result);
  const auto keys = LoadedKeys(ot_INSTRUMENTUSED);
  if (std::string(c.loaded).empty()) {
    EXPECT_TRUE(keys.empty());
  } else {
    EXPECT_EQ(keys, std::vector<std::string>{c.loaded});
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InstrumentListKinds,
                         ::testing::Values(ListCase{"ScoreList", 1, 99, 0, "{0, 0}"},
                                           ListCase{"NumberedList", 2, 1, 1, "{1, 0}"},
                                           ListCase{"NumberedListMissing", 2, 5, 0xFFFF, "{5, 0}"},
                                           ListCase{"ListFFF8", 3, 42, 0xFFFF, "{65528, 0}"},
                                           // number - 37 in 16 bits: 1 - 37 = -36 = 0xFFDC, 8 - 37 = 0xFFE3.
                                           ListCase{"Kind4First", 4, 1, 0xFFFF, "{65500, 0}"},
                                           ListCase{"Kind4Last", 4, 8, 0xFFFF, "{65507, 0}"},
                                           ListCase{"Kind4NumberNine", 4, 9, 0xFFFF, ""},
                                           ListCase{"Kind4NumberZero", 4, 0, 0xFFFF, ""},
                                           ListCase{"KindFive", 5, 1, 0xFFFF, ""},
                                           ListCase{"KindZero", 0, 1, 0xFFFF, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lists, InstrumentWithinSelectionAsksTheHostForEachSlot) {
  EDTInstrumentUsed third = Entry(3, -600);
  EREGION region{};
  region.instrumentList = 0;
  region.startSlot = 1;
  region.endSlot = 2;  // staves 2 and 3
  Trace();
  EXPECT_TRUE(QKGEN_InstrumentWithinSelection(&third, &region));
  EXPECT_EQ(Calls("FX_SlotToInst"), (std::vector<std::string>{"FX_SlotToInst(1, 0, 0x1B200000) -> 2",
                                                              "FX_SlotToInst(2, 0, 0x1B200000) -> 3"}));
  EDTInstrumentUsed first = Entry(1, 0);
  EXPECT_FALSE(QKGEN_InstrumentWithinSelection(&first, &region));
  region.startSlot = 3;  // after the end slot
  EXPECT_FALSE(QKGEN_InstrumentWithinSelection(&third, &region));
  EXPECT_FALSE(QKGEN_InstrumentWithinSelection(nullptr, &region));
}

// ---- document options ----

TEST_F(Lists, UnitStyleReadsAsOneForCodeFiveAndPassesOthersOn) {
  for (const auto& [stored, expected] :
       std::vector<std::pair<short, short>>{{0, 0}, {2, 2}, {5, 1}, {-3, -3}}) {
    document_.MutableLayout().unitCode = stored;
    EXPECT_EQ(QKGEN_GetCurrentUnitStyle(), expected) << stored;
  }
}

TEST_F(Lists, OptionsFollowTheirWords) {
  EXPECT_FALSE(QKGEN_ExtractedPartSelected());
  EXPECT_FALSE(FTX_ExtractedPartIsUsed());
  EXPECT_FALSE(QKGEN_AvoidCollisionSelected());
  document_.MutableLayout().extractedPart = true;
  document_.MutableLayout().avoidCollisions = true;
  EXPECT_TRUE(QKGEN_ExtractedPartSelected());
  EXPECT_TRUE(FTX_ExtractedPartIsUsed());
  EXPECT_TRUE(QKGEN_AvoidCollisionSelected());
}

TEST(ChangeF16Bit, SetsOrClearsTheMaskBits) {
  unsigned short flags = 0x00F0;
  QKGEN_ChangeF16Bit(&flags, 0x0011, 1);
  EXPECT_EQ(flags, 0x00F1);  // 0x00F0 | 0x0011
  flags = 0x00F0;
  QKGEN_ChangeF16Bit(&flags, 0x0011, 0);
  EXPECT_EQ(flags, 0x00E0);  // 0x00F0 & ~0x0011
  QKGEN_ChangeF16Bit(nullptr, 0x0011, 1);
}

}  // namespace
