/*
 * Exercises the command-line helpers that show tempo records: comparing two snapshots of rows,
 * printing a score's records as a table, and drawing them as an SVG plot. Each test builds a small
 * Document from measure durations in EDU, inserts records with index -1, and checks the output by
 * substring, so only the listed fragments are pinned down. The tempos used are real tempos: 67108
 * is a quarter at 60 and 134217 a quarter at 120 (120 x 1024 x 4096 / 60 = 8388608, then x 16 /
 * 1000 = 134217 truncated).
 */
#include "fxhost/cli/tempo_listing.h"

#include <sstream>

#include <gtest/gtest.h>

#include "fxhost/cli/tempo_plot.h"

namespace fxhost::cli {
namespace {

// Base 1000 is what the tempo engine writes into its records, so these look like engine output.
EDTTempo Tempo(std::int32_t position, std::int32_t tempo) { return EDTTempo{position, tempo, 1000}; }

TEST(TempoChangeFromSnapshots, TellsRemovedFromWrittenWithEqualRecords) {
  const std::vector<TempoRow> before = {{1, 0, 0, 100}, {2, 0, 0, 200}, {2, 1, 0, 200}};
  // One of the two equal records of measure 2 went; a third record of that
  // kind was appended; measure 1 is unchanged; measure 3 is new.
  const std::vector<TempoRow> after = {{1, 0, 0, 100}, {2, 0, 0, 200}, {3, 0, 512, 300}};
  // Rows with equal content are matched by count, so two such rows before and one after leave
  // exactly one removed, while the unchanged measure-1 row appears in neither list.
  const auto change = CompareTempoRecords(before, after);
  ASSERT_EQ(change.removed.size(), 1u);
  EXPECT_EQ(change.removed[0].measure, 2);
  ASSERT_EQ(change.written.size(), 1u);
  EXPECT_EQ(change.written[0].measure, 3);
  EXPECT_EQ(change.written[0].position, 512);
}

// The score has only two 4096-EDU measures, so the record in measure 3 lies beyond it; the region
// covers all of measure 2.
TEST(TempoTable, MarksRegionAndWrittenRecordsAndRecordsBeyondTheScore) {
  Document score({4096, 4096});
  score.InsertTempoRecord(1, -1, Tempo(0, 67108));
  score.InsertTempoRecord(2, -1, Tempo(512, 134217));
  score.InsertTempoRecord(3, -1, Tempo(0, 134217));
  EREGION region{};
  region.startMeasure = 2;
  region.endMeasure = 2;
  region.endPosition = kRegionToMeasureEnd;
  std::ostringstream out;
  PrintTempoTable(out, score, region, {{3, 0, 0, 134217}}, 2, false);
  const std::string text = out.str();
  // Measure 2 at 512 EDU is beat 1.5 of a quarter; 134217 is a quarter at 120.
  EXPECT_NE(text.find(">       2       512    1.50      134217     120.0"), std::string::npos) << text;
  // The plus sign marks the row handed in as written, and a row past the score's measures gets the
  // trailing note.
  EXPECT_NE(text.find(" +      3         0    1.00      134217     120.0  (after the score's last measure)"),
            std::string::npos)
      << text;
}

// Three measures, with the region on measure 1 only and the closing record at the start of measure
// 2.
TEST(TempoPlot, DrawsRegionCurveAndClosingRecord) {
  Document score({4096, 4096, 4096});
  score.InsertTempoRecord(1, -1, Tempo(0, 67108));
  score.InsertTempoRecord(2, -1, Tempo(0, 134217));
  PlotRequest request;
  EREGION region{};
  region.startMeasure = 1;
  region.endMeasure = 1;
  region.endPosition = kRegionToMeasureEnd;
  request.region = region;
  request.closingRecord = TempoRow{2, 0, 0, 134217};
  request.title = "a < b";
  const std::string svg = TempoPlotSvg(score, request);
  // rfind from position 0 succeeds only when the text begins with the tag.
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("class=\"region\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"tempo\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"closing\""), std::string::npos);
  // The title's angle bracket must come out escaped, or the SVG would not parse.
  EXPECT_NE(svg.find("a &lt; b"), std::string::npos);
  EXPECT_NE(svg.find("closing record 120.0"), std::string::npos);
}

}  // namespace
}  // namespace fxhost::cli
