/*
 * Tests the tempo views over a score: the difference between two snapshots of tempo records, the
 * table that lists records with marks for rows in the region, written or in force at its start,
 * the text curve's range line, and the SVG plot's region, span of measure numbers and label
 * placement. Tests build a Document from measure lengths in EDU, insert records, then search the
 * printed text for exact rows or parse the SVG with regular expressions. The curve is checked
 * against the table: the curve's lowest and highest tempo must equal those of the rows the table
 * marks.
 */
#include "fxhost/cli/views/tempo_listing.h"

#include <algorithm>
// GCC 12 under the sanitizers takes std::regex's own state copies for
// uninitialised reads.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/cli/views/tempo_plot.h"

namespace fxhost::cli {
namespace {

// Every record here has 1000 as its third field, so only position and tempo vary between them.
EDTTempo Tempo(std::int32_t position, std::int32_t tempo) { return EDTTempo{position, tempo, 1000}; }

TEST(TempoChangeFromSnapshots, TellsRemovedFromWrittenWithEqualRecords) {
  // The two measure 2 rows have equal values and differ only in their second field; after keeps
  // one such row.
  const std::vector<TempoRow> before = {{1, 0, 0, 100}, {2, 0, 0, 200}, {2, 1, 0, 200}};
  // One of the two equal records of measure 2 went; a third record of that
  // kind was appended; measure 1 is unchanged; measure 3 is new.
  const std::vector<TempoRow> after = {{1, 0, 0, 100}, {2, 0, 0, 200}, {3, 0, 512, 300}};
  // Equal rows pair up as a multiset: one measure 2 row pairs with the one left and the other
  // counts as removed, measure 1 pairs and drops out, and measure 3 at 512 EDU is the one written
  // row.
  const auto change = CompareTempoRecords(before, after);
  ASSERT_EQ(change.removed.size(), 1u);
  EXPECT_EQ(change.removed[0].measure, 2);
  ASSERT_EQ(change.written.size(), 1u);
  EXPECT_EQ(change.written[0].measure, 3);
  EXPECT_EQ(change.written[0].position, 512);
}

// Marks: '>' for a row inside the region and '+' for a row in the written list; the record at
// measure 3 lies past a two-measure score and gets a note.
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
  // The written list names measure 3 at 0 EDU with tempo 134217, so that row takes '+'.
  PrintTempoTable(out, score, region, {{3, 0, 0, 134217}}, TableView{});
  const std::string text = out.str();
  // Measure 2 at 512 EDU is beat 1.5 of a quarter; 134217 is a quarter at 120.
  EXPECT_NE(text.find(">       2       512    1.50      134217     120.0"), std::string::npos) << text;
  EXPECT_NE(text.find(" +      3         0    1.00      134217     120.0  (after the score's last measure)"),
            std::string::npos)
      << text;
}

// Whole measures first to last; kRegionToMeasureEnd as the end position runs the region to the end
// of its last measure.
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
  // Beat lengths by measure index: the pickup counts in quarters and the 6/8 measures in eighths,
  // which sets the beat column.
  view.beatLengths = {1024, 512, 512};
  std::ostringstream out;
  // The region is the measure at index 2; with printed numbers it shows as "1 (#2)", the printed
  // number and then the index.
  PrintTempoTable(out, score, Measures(2, 2), {}, view);
  const std::string text = out.str();
  // 1536 EDU into a 6/8 measure is its fourth eighth: beat 1 + 1536 / 512 = 4.00.
  const auto first = text.find(">  1 (#2)         0    1.00       67108      60.0");
  const auto second = text.find(">  1 (#2)      1536    4.00      134217     120.0");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_NE(second, std::string::npos) << text;
  // Rows come in position order, not in the order the records were inserted, so the 0 EDU row
  // prints first.
  EXPECT_LT(first, second) << text;
  EXPECT_NE(text.find("measure  position"), std::string::npos) << text;
}

// Measure 1's record is the last before measure 5, so it shows with '=' as in force; a score with
// no record gets the q=120 note instead.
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

// Records every 256 EDU give 16 a measure; the tempo 67108 + m differs from measure to measure.
TEST(TempoTable, SummarisesThousandsOfRowsUnlessAllAreAsked) {
  Document score(std::vector<std::int32_t>(200, 4096));
  for (int m = 1; m <= 200; ++m) {
    for (std::int32_t p = 0; p < 4096; p += 256)
      score.InsertTempoRecord(static_cast<std::uint16_t>(m), -1, Tempo(p, 67108 + m));
  }
  // Counts newline-ended lines, so the heading and each row are one line each.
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
  // 3200 rows minus the 15 first and 15 last leaves 3170 for the count line.
  EXPECT_EQ(summaryLines, 1 + 15 + 1 + 15);
  EXPECT_NE(summary.find("... 3170 more tempo records (--all lists them) ..."), std::string::npos);
  EXPECT_EQ(lines(true).first, 1 + 3200);
}

// The title "a < b" must come out escaped for XML, and the closing record after the region is
// drawn and labelled with its q value.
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
  // rfind from position 0 checks that the SVG begins with "<svg", with nothing before it.
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("class=\"region\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"tempo\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"closing\""), std::string::npos);
  EXPECT_NE(svg.find("a &lt; b"), std::string::npos);
  EXPECT_NE(svg.find("closing record 120.0"), std::string::npos);
}

// Measures first to last, the last up to (not past) an EDU position.
EREGION Partial(int first, int last, std::int32_t lastPosition) {
  EREGION region = Measures(first, last);
  region.endPosition = lastPosition;
  return region;
}

// The range line of the curve against the records the table marks: inside
// the region (>) or in force at its start (=).
struct RangeCase {
  const char* name;
  int measures;
  std::vector<std::pair<int, EDTTempo>> records;
  EREGION region;
};

class CurveRange : public ::testing::TestWithParam<RangeCase> {};

// Collects the q values of marked rows: the mark is at column 2 and the fields from column 4 are
// measure, position, beat, raw tempo and q per minute; with TableView{} the measure is one token,
// so the fields line up.
TEST_P(CurveRange, AgreesWithTheTablesLowestAndHighest) {
  const RangeCase& c = GetParam();
  Document score(std::vector<std::int32_t>(static_cast<std::size_t>(c.measures), 4096));
  for (const auto& [measure, record] : c.records) {
    score.InsertTempoRecord(static_cast<std::uint16_t>(measure), -1, record);
  }
  std::ostringstream table, curve;
  PrintTempoTable(table, score, c.region, {}, TableView{});
  PrintTempoCurve(curve, score, c.region, TableView{});
  std::vector<double> marked;
  std::istringstream rows(table.str());
  for (std::string line; std::getline(rows, line);) {
    // Skips the heading, unmarked rows and lines too short to hold a mark.
    if (line.size() < 3 || (line[2] != '>' && line[2] != '=')) continue;
    std::istringstream fields(line.substr(4));
    std::string measure;
    double position = 0, beat = 0, real = 0, bpm = 0;
    fields >> measure >> position >> beat >> real >> bpm;
    marked.push_back(bpm);
  }
  ASSERT_FALSE(marked.empty()) << table.str();
  // The range line reads "q/min low to high," to one decimal, the table's precision.
  char expected[64];
  std::snprintf(expected, sizeof expected, "q/min %.1f to %.1f,",
                *std::min_element(marked.begin(), marked.end()),
                *std::max_element(marked.begin(), marked.end()));
  EXPECT_NE(curve.str().find(expected), std::string::npos) << curve.str() << table.str();
}

// ShortStep: from measure 8 at 4000 EDU to measure 9 at 0 is 96 EDU of q=100 in a 16-measure
// region. InForce: region 5 to 8 starts under measure 1's q=100 and meets q=120 at measure 7.
// Partial: the region ends at measure 2, 2048 EDU, so the 3072 EDU q=60 record is out and the
// range stays 100 to 120.
INSTANTIATE_TEST_SUITE_P(
    Records, CurveRange,
    ::testing::Values(
        // A step shorter than a column of the curve: sampling passed over it.
        RangeCase{"ShortStepInsideTheRegion",
                  16,
                  {{1, Tempo(0, 145403)}, {8, Tempo(4000, 111848)}, {9, Tempo(0, 174482)}},
                  Measures(1, 16)},
        RangeCase{
            "InForceFromFarBefore", 12, {{1, Tempo(0, 111848)}, {7, Tempo(2048, 134217)}}, Measures(5, 8)},
        // Records after the region's last unit are not in force over it.
        RangeCase{"PartialRegionLeavesOutTheRest",
                  4,
                  {{1, Tempo(0, 111848)}, {2, Tempo(1024, 134217)}, {2, Tempo(3072, 67108)}},
                  Partial(1, 2, 2048)}),
    [](const auto& info) { return std::string(info.param.name); });

// The measure numbers the plot's axis shows, in order.
std::vector<std::string> AxisNumbers(const std::string& svg) {
  // Captures each number label's text; sregex_iterator returns matches in document order, which
  // the tests take as the axis order.
  static const std::regex number("<text class=\"number\"[^>]*>([^<]*)</text>");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), number); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

// region std::nullopt plots the whole score; whole plots all of it even when a region is given.
struct SpanCase {
  const char* name;
  int measures;
  std::vector<std::string> printed;  // empty: numbered by index
  std::optional<EREGION> region;
  bool whole;
  std::string first, last;  // the first and the last number on the axis
};

class PlotSpan : public ::testing::TestWithParam<SpanCase> {};

TEST_P(PlotSpan, NumbersTheMeasuresItShows) {
  const SpanCase& c = GetParam();
  Document score(std::vector<std::int32_t>(static_cast<std::size_t>(c.measures), 4096));
  score.InsertTempoRecord(1, -1, Tempo(0, 134217));
  PlotRequest request;
  request.region = c.region;
  request.whole = c.whole;
  request.numbers = MeasureNumbers(c.printed);
  const std::vector<std::string> numbers = AxisNumbers(TempoPlotSvg(score, request));
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.front(), c.first);
  EXPECT_EQ(numbers.back(), c.last);
}

// Region 20 to 23 widens by two measures a side to 18 to 25; 30 to 59 shows 25 to 64; 1 to 3
// cannot go below 1 and shows 1 to 5; indexes 4 to 5 printed 3 and 4 show printed 1 to 6; whole
// runs 1 to 40.
INSTANTIATE_TEST_SUITE_P(
    Spans, PlotSpan,
    ::testing::Values(
        SpanCase{"PickupNumberedZero", 5, {"0", "1", "2", "3", "4"}, std::nullopt, false, "0", "4"},
        SpanCase{"ShortRegionWithTwoMeasuresEitherSide", 40, {}, Measures(20, 23), false, "18", "25"},
        SpanCase{"LongRegionWithAFifthOfItsLengthAround", 100, {}, Measures(30, 59), false, "25", "64"},
        SpanCase{"ContextClippedToTheScore", 10, {}, Measures(1, 3), false, "1", "5"},
        SpanCase{"PrintedNumbersAroundTheRegion",
                 8,
                 {"0", "1", "2", "3", "4", "5", "6", "7"},
                 Measures(4, 5),
                 false,
                 "1",
                 "6"},
        SpanCase{"WholeScoreWhenAsked", 40, {}, Measures(20, 23), true, "1", "40"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LabelCase {
  const char* name;
  int measures;
  std::optional<EREGION> region;
  std::optional<TempoRow> closing;
  std::string title;
};

class PlotLabels : public ::testing::TestWithParam<LabelCase> {};

// Text is not measured in SVG; half an em a character is what a sans-serif
// face takes for digits and lower-case letters at least.
TEST_P(PlotLabels, StayInsideThePicture) {
  const LabelCase& c = GetParam();
  Document score(std::vector<std::int32_t>(static_cast<std::size_t>(c.measures), 4096));
  score.InsertTempoRecord(1, -1, Tempo(0, 67108));
  PlotRequest request;
  request.region = c.region;
  request.closingRecord = c.closing;
  request.title = c.title;
  const std::string svg = TempoPlotSvg(score, request);
  // Reads the viewBox width, the right bound every label must stay within.
  const std::smatch size = [&] {
    std::smatch m;
    std::regex_search(svg, m, std::regex("viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\""));
    return m;
  }();
  ASSERT_EQ(size.size(), 3u) << svg;
  const double width = std::stod(size[1]);
  static const std::regex text("<text ([^>]*)>([^<]*)</text>");
  int checked = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
    const std::string attributes = (*it)[1];
    // Rotated labels are skipped, since their x gives no horizontal extent.
    if (attributes.find("rotate") != std::string::npos) continue;
    std::smatch x, fontSize, length;
    ASSERT_TRUE(std::regex_search(attributes, x, std::regex("\\bx=\"([-0-9.]+)\""))) << attributes;
    // A label without a font-size is taken at 11.
    const double size = std::regex_search(attributes, fontSize, std::regex("font-size=\"([0-9.]+)\""))
                            ? std::stod(fontSize[1])
                            : 11.0;
    // An explicit textLength is the drawn width; otherwise half the font size per character, so 10
    // characters at 11 come to 55.
    const double extent = std::regex_search(attributes, length, std::regex("textLength=\"([0-9.]+)\""))
                              ? std::stod(length[1])
                              : 0.5 * size * static_cast<double>((*it)[2].length());
    const double at = std::stod(x[1]);
    const bool end = attributes.find("text-anchor=\"end\"") != std::string::npos;
    const bool middle = attributes.find("text-anchor=\"middle\"") != std::string::npos;
    // x is the right edge for anchor end, the centre for middle and the left edge otherwise.
    const double left = end ? at - extent : middle ? at - extent / 2 : at;
    EXPECT_GE(left, 0.0) << (*it)[0];
    EXPECT_LE(left + extent, width) << (*it)[0];
    ++checked;
  }
  // More than three labels checked shows the pattern found the plot's real text.
  EXPECT_GT(checked, 3);
}

// Measure 13 is one past a 12-measure score, so its closing label sits at the right edge; measure
// 15 lies past a region ending at 12 in a longer score; 333 measures give three-digit axis
// numbers; the long title tests the title's fit.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PlotLabels,
    ::testing::Values(
        // The closing record just after the region, at the score's end.
        LabelCase{"ClosingRecordAtTheScoresEnd", 12, Measures(5, 12), TempoRow{13, 0, 0, 134217}, "Tempo"},
        LabelCase{"ClosingRecordAtTheRegionsEdge", 40, Measures(5, 12), TempoRow{15, 0, 0, 134217}, "Tempo"},
        LabelCase{"ThreeDigitNumbers", 333, std::nullopt, std::nullopt, "Tempo"},
        LabelCase{"LongTitle", 4, std::nullopt, std::nullopt,
                  "Tempo of " + std::string(120, 'x') + ", region 1 to 4"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fxhost::cli
