// Counting measures, systems, pages, staves and list entries through the
// host, with the host's calls observed in fxhost's trace.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_score_records.h"
#include "tests/toolbox/toolbox_host.h"
#include "toolbox/score_counting.h"

namespace {

using Keys = std::vector<std::string>;
using toolboxtest::Layout;

class Counting : public toolboxtest::ToolboxTest {
 protected:
  // Leaves the measure count's cache at 0, as after the plug-in's load.
  void CountNoMeasures() {
    UseScore({});
    ASSERT_EQ(FTX_CountItems(1), 0);
  }
};

TEST_F(Counting, MeasuresSearchInStepsOfTenAndCacheTheCount) {
  CountNoMeasures();
  UseScore(std::vector<std::int32_t>(23, 4096));
  Trace();
  EXPECT_EQ(FTX_CountItems(1), 23);
  // The cached 0 is checked first (measure 0 never exists); then steps of 10
  // until 31 fails, then one by one from 22 until 24 fails: 24 - 1 = 23.
  EXPECT_EQ(LoadedKeys(ot_MEASURESPEC),
            (Keys{"{0, 0}", "{1, 0}", "{11, 0}", "{21, 0}", "{31, 0}", "{22, 0}", "{23, 0}", "{24, 0}"}));

  // The second call only checks that 23 exists and 24 does not.
  Trace();
  EXPECT_EQ(FTX_CountItems(1), 23);
  EXPECT_EQ(LoadedKeys(ot_MEASURESPEC), (Keys{"{23, 0}", "{24, 0}"}));

  // A score that changed is searched again.
  UseScore(std::vector<std::int32_t>(30, 4096));
  Trace();
  EXPECT_EQ(FTX_CountItems(1), 30);
  EXPECT_EQ(LoadedKeys(ot_MEASURESPEC).front(), "{23, 0}");
}

TEST_F(Counting, NoMeasuresIsSearchedAgainAtEveryCall) {
  CountNoMeasures();
  Trace();
  EXPECT_EQ(FTX_CountItems(1), 0);
  // 0 is never a valid count: the check fails at {0, 0} and the search at {1, 0}.
  EXPECT_EQ(LoadedKeys(ot_MEASURESPEC), (Keys{"{0, 0}", "{1, 0}"}));
}

TEST_F(Counting, OnePageSearchesInStepsOfTwo) {
  UseLayout(4, Layout(1, 2, 2));  // two systems on one page
  Trace();
  EXPECT_EQ(FTX_CountItems(4), 1);
  // Whatever the cache held fails its check; then pages 1 and 3, then 2: 2 - 1 = 1.
  const Keys keys = LoadedKeys(ot_PAGESPEC);
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(Keys(keys.end() - 3, keys.end()), (Keys{"{1, 0}", "{3, 0}", "{2, 0}"}));
}

TEST_F(Counting, ListEntriesSearchInStepsOfThreeFromIndexZero) {
  UseLayout(5, Layout(5, 1, 1));  // list 0 holds entries 0 to 4
  Trace();
  EXPECT_EQ(FTX_CountItems(2), 5);
  // Indexes 0, 3, 6 (missing), then 4, 5 (missing): 5 entries. Not cached.
  EXPECT_EQ(LoadedKeys(ot_INSTRUMENTUSED), (Keys{"{0, 0}", "{0, 3}", "{0, 6}", "{0, 4}", "{0, 5}"}));
  Trace();
  EXPECT_EQ(FTX_CountItems(2), 5);
  EXPECT_EQ(LoadedKeys(ot_INSTRUMENTUSED).size(), 5u);
}

TEST_F(Counting, StaffSystemsSearchInStepsOfFour) {
  UseLayout(9, Layout(1, 9, 2));
  EXPECT_EQ(FTX_CountItems(3), 9);
  Trace();
  EXPECT_EQ(FTX_CountItems(3), 9);
  EXPECT_EQ(LoadedKeys(ot_STAFFSYSTEMSPEC), (Keys{"{9, 0}", "{10, 0}"}));
}

TEST_F(Counting, KindsOutsideOneToSevenGiveMinusOneWithoutAHostCall) {
  Trace();
  EXPECT_EQ(FTX_CountItems(0), -1);
  EXPECT_EQ(FTX_CountItems(8), -1);
  EXPECT_EQ(FTX_CountItems(-1), -1);
  EXPECT_TRUE(Calls("FX_").empty());
}

TEST_F(Counting, KindFiveLoadsIntoABufferTheOthersDoNot) {
  // fxhost keeps none of these records: each kind counts 0.
  Trace();
  EXPECT_EQ(FTX_CountItems(5), 0);
  EXPECT_EQ(FTX_CountItems(6), 0);
  EXPECT_EQ(FTX_CountItems(7), 0);
  const auto sodt = Calls("FX_LoadEData('SODT'");
  ASSERT_FALSE(sodt.empty());
  for (const std::string& call : sodt) EXPECT_NE(call.find(", buffer, 38, "), std::string::npos) << call;
  const auto six = Calls("FX_LoadEData(0x4F03444F");
  ASSERT_FALSE(six.empty());
  for (const std::string& call : six) EXPECT_NE(call.find(", null, 34, "), std::string::npos) << call;
  EXPECT_FALSE(Calls("FX_LoadEData(0x4F044958, {1, 0}, null, 60, ").empty());
}

TEST_F(Counting, LinearCountsWalkFromOne) {
  fxhost::LayoutModel layout = Layout(3, 5, 2);  // 5 systems on 3 pages
  UseLayout(5, layout);
  EXPECT_EQ(QKGEN_CalcNoOfMeasures(), 5);
  EXPECT_EQ(QKGEN_CountNoOfStaffSystems(), 5);
  EXPECT_EQ(QKGEN_CountNoOfPages(), 3);
  EXPECT_EQ(QKGEN_CountNoOfStaves(), 3);
  Trace();
  EXPECT_EQ(QKGEN_CountNoOfLinearItems(ot_PAGESPEC, 22), 3);
  EXPECT_EQ(LoadedKeys(ot_PAGESPEC), (Keys{"{1, 0}", "{2, 0}", "{3, 0}", "{4, 0}"}));
  EXPECT_EQ(QKGEN_CountNoOfLinearItems(0x12345678, 4), 0);
}

TEST_F(Counting, StoredCounterHoldsOnlyForTheLastRecord) {
  UseScore(std::vector<std::int32_t>(3, 4096));
  EXPECT_TRUE(_CheckStoredCounter(3, ot_MEASURESPEC, 30, nullptr));
  EXPECT_FALSE(_CheckStoredCounter(2, ot_MEASURESPEC, 30, nullptr));  // measure 3 follows
  EXPECT_FALSE(_CheckStoredCounter(4, ot_MEASURESPEC, 30, nullptr));  // measure 4 is missing
  EXPECT_FALSE(_CheckStoredCounter(0, ot_MEASURESPEC, 30, nullptr));  // measure 0 never exists
}

}  // namespace
