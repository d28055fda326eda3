#include "fxhost/cli/views/tempo_listing.h"

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "fxhost/cli/views/tempo_plot.h"

namespace fxhost::cli {
namespace {

EDTTempo Tempo(std::int32_t position, std::int32_t tempo) { return EDTTempo{position, tempo, 1000}; }

TEST(TempoChangeFromSnapshots, TellsRemovedFromWrittenWithEqualRecords) {
  const std::vector<TempoRow> before = {{1, 0, 0, 100}, {2, 0, 0, 200}, {2, 1, 0, 200}};
  // One of the two equal records of measure 2 went; a third record of that
  // kind was appended; measure 1 is unchanged; measure 3 is new.
  const std::vector<TempoRow> after = {{1, 0, 0, 100}, {2, 0, 0, 200}, {3, 0, 512, 300}};
  const auto change = CompareTempoRecords(before, after);
  ASSERT_EQ(change.removed.size(), 1u);
  EXPECT_EQ(change.removed[0].measure, 2);
  ASSERT_EQ(change.written.size(), 1u);
  EXPECT_EQ(change.written[0].measure, 3);
  EXPECT_EQ(change.written[0].position, 512);
}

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
  PrintTempoTable(out, score, region, {{3, 0, 0, 134217}}, TableView{});
  const std::string text = out.str();
  // Measure 2 at 512 EDU is beat 1.5 of a quarter; 134217 is a quarter at 120.
  EXPECT_NE(text.find(">       2       512    1.50      134217     120.0"), std::string::npos) << text;
  EXPECT_NE(text.find(" +      3         0    1.00      134217     120.0  (after the score's last measure)"),
            std::string::npos)
      << text;
}

EREGION Measures(int first, int last) {
  EREGION region{};
  region.startMeasure = static_cast<std::int16_t>(first);
  region.endMeasure = static_cast<std::int16_t>(last);
  region.endPosition = kRegionToMeasureEnd;
  return region;
}

TEST(TempoTable, RowsInPositionOrderCountedInTheMeasuresBeatWithPrintedNumbers) {
  // A pickup numbered 0 (#1), then 6/8 measures numbered 1 and 2.
  Document score({1024, 3072, 3072});
  score.InsertTempoRecord(2, -1, Tempo(1536, 134217));
  score.InsertTempoRecord(2, -1, Tempo(0, 67108));  // created later, but earlier in the measure
  TableView view;
  view.numbers = MeasureNumbers({"0", "1", "2"});
  view.beatLengths = {1024, 512, 512};
  std::ostringstream out;
  PrintTempoTable(out, score, Measures(2, 2), {}, view);
  const std::string text = out.str();
  // 1536 EDU into a 6/8 measure is its fourth eighth: beat 1 + 1536 / 512 = 4.00.
  const auto first = text.find(">  1 (#2)         0    1.00       67108      60.0");
  const auto second = text.find(">  1 (#2)      1536    4.00      134217     120.0");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second) << text;
  EXPECT_NE(text.find("measure  position"), std::string::npos) << text;
}

TEST(TempoTable, ShowsTheTempoInForceAtTheRegionsStart) {
  Document score(std::vector<std::int32_t>(8, 4096));
  score.InsertTempoRecord(1, -1, Tempo(0, 111848));
  std::ostringstream out;
  PrintTempoTable(out, score, Measures(5, 6), {}, TableView{});
  EXPECT_NE(
      out.str().find("=       1         0    1.00      111848     100.0  (in force at the region's start)"),
      std::string::npos)
      << out.str();
  std::ostringstream none;
  PrintTempoTable(none, Document({4096}), Measures(1, 1), {}, TableView{});
  EXPECT_NE(none.str().find("no tempo record at or before the region's start: playback takes q=120 there"),
            std::string::npos)
      << none.str();
}

TEST(TempoTable, SummarisesThousandsOfRowsUnlessAllAreAsked) {
  Document score(std::vector<std::int32_t>(200, 4096));
  for (int m = 1; m <= 200; ++m) {
    for (std::int32_t p = 0; p < 4096; p += 256)
      score.InsertTempoRecord(static_cast<std::uint16_t>(m), -1, Tempo(p, 67108 + m));
  }
  const auto lines = [&](bool all) {
    TableView view;
    view.all = all;
    std::ostringstream out;
    PrintTempoTable(out, score, Measures(1, 200), {}, view);
    const std::string text = out.str();
    return std::make_pair(std::count(text.begin(), text.end(), '\n'), text);
  };
  // 200 measures of 16 records: 3200 rows. Summarised: a heading, 15 + 15 rows and the count.
  const auto [summaryLines, summary] = lines(false);
  EXPECT_EQ(summaryLines, 1 + 15 + 1 + 15);
  EXPECT_NE(summary.find("... 3170 more tempo records (--all lists them) ..."), std::string::npos);
  EXPECT_EQ(lines(true).first, 1 + 3200);
}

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
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("class=\"region\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"tempo\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"closing\""), std::string::npos);
  EXPECT_NE(svg.find("a &lt; b"), std::string::npos);
  EXPECT_NE(svg.find("closing record 120.0"), std::string::npos);
}

}  // namespace
}  // namespace fxhost::cli
