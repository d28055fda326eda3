/*
 * Checks the text views of a score's timing: how durations read, the playing time of a region and
 * of the whole score before and after a tempo edit, and warnings about tempo records that share a
 * place or that the host refused. Each test builds a Document from per-measure lengths in EDU,
 * adds tempo records through Add, and compares the printed text exactly, so any change of wording
 * in the views has to be made here too.
 */
#include "fxhost/cli/views/score_report.h"

#include <sstream>

#include <gtest/gtest.h>

namespace fxhost::cli {
namespace {

// Adds a tempo record at a measure and EDU position, with 1000 as the third field, as every record
// these tests make has.
void Add(Document& score, int measure, std::int32_t position, std::int32_t tempo) {
  score.InsertTempoRecord(static_cast<std::uint16_t>(measure), -1, EDTTempo{position, tempo, 1000});
}

// Under a minute the text is seconds to two places; from a minute on it is m:ss.ss, so 62.346 s
// rounds to 1:02.35 and an hour shows as 60 minutes.
TEST(ScoreReport, DurationsReadAsAMusicianCountsThem) {
  EXPECT_EQ(DurationText(9.6), "9.60 s");
  EXPECT_EQ(DurationText(62.346), "1:02.35");
  EXPECT_EQ(DurationText(3600), "60:00.00");
}

TEST(ScoreReport, TimingOfTheRegionAndTheWholeScoreBeforeAndAfter) {
  // Four 4096 EDU measures; 16 quarters in them make a quarter 1024 EDU, so at q=100 (0.6 s a
  // quarter) the score plays 16 x 0.6 = 9.60 s.
  Document before(std::vector<std::int32_t>(4, 4096));
  Add(before, 1, 0, 111848);  // q=100 throughout: 16 quarters, 9.60 s
  // Copying before the edits keeps the q=100 record in both, so the two added records are the only
  // difference.
  Document after = before;
  Add(after, 2, 0, 67108);   // q=60 over measures 2 and 3: 8 quarters, 8.00 s
  Add(after, 4, 0, 111848);  // back to q=100
  EREGION region{};
  region.startMeasure = 2;
  region.endMeasure = 3;
  region.endPosition = kRegionToMeasureEnd;
  std::ostringstream out;
  PrintTiming(out, &before, after, region, MeasureNumbers());
  // Region: 8 quarters at q=100 = 4.80 s before; at q=60 = 8.00 s after.
  // Whole score: 9.60 s before; after, measure 1 at q=100 (2.40 s), 2 and 3 at q=60 (8.00 s),
  // 4 at q=100 (2.40 s): 12.80 s.
  EXPECT_EQ(out.str(),
            "Playing time (each tempo record holds until the next; q=120 before the first):\n"
            "  region, measure 2 to 3: 4.80 s before, 8.00 s after (+3.20 s)\n"
            "  whole score, 4 measures: 9.60 s before, 12.80 s after (+3.20 s)\n");
}

TEST(ScoreReport, WarnsOfRecordsSharingAPlaceAndNamesTheOnePlayed) {
  Document score({4096, 4096});
  Add(score, 1, 0, 111848);
  Add(score, 1, 512, 67108);
  // A second record at measure 1, 0 EDU, shares the first one's place; the 512 EDU record stands
  // alone, so exactly one warning comes.
  Add(score, 1, 0, 134217);
  Add(score, 2, 0, 67108);
  const auto warnings = SharedPlaceWarnings(score, MeasureNumbers({"0", "1"}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(
      warnings[0],
      "measure 0 (#1) at 0 EDU holds 2 tempo records (111848, 134217); playback follows the last, 134217 "
      "(q=120.0)");
  // Twenty measures each with two records at 0 EDU make 20 shared places; with a limit of 8 the
  // list is 8 warnings plus one line for the other 12, 9 lines in all.
  Document crowded(std::vector<std::int32_t>(20, 4096));
  for (int m = 1; m <= 20; ++m) {
    Add(crowded, m, 0, 1);
    Add(crowded, m, 0, 2);
  }
  const auto many = SharedPlaceWarnings(crowded, MeasureNumbers(), 8);
  ASSERT_EQ(many.size(), 9u);
  EXPECT_EQ(many.back(), "... and 12 more places with several tempo records");
}

TEST(ScoreReport, WarnsOfRecordsTheHostRefused) {
  // With numbering by index from 1 there is no measure 0, which the warning gives as the reason.
  const auto warnings = RefusedRecordWarnings({{0, EDTTempo{0, 134217, 1000}}}, MeasureNumbers());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(
      warnings[0],
      "the host refused the tempo record 134217 (q=120.0) that the plug-in asked for at measure 0 at 0 EDU "
      "(no measure has that number)");
}

}  // namespace
}  // namespace fxhost::cli
