/*
 * Tests ParseSelection, which turns --select text into an EREGION of a measure and an EDU position
 * at each end, against a score of three measures lasting 4096, 4096 and 3072 EDU. Each accepted
 * text is checked field by field, then written with DescribeRegion and parsed again, so the writer
 * and the reader must agree. Each refused text must yield an error containing a given phrase. A
 * whole measure ends at kRegionToMeasureEnd rather than at its last EDU. "none" parses to an empty
 * optional, and measures of 0 EDU get tests of their own at the end.
 */
#include "fxhost/cli/options/selection_option.h"

#include <gtest/gtest.h>

namespace fxhost::cli {
namespace {

// Measures 1 and 2 in 4/4, measure 3 in 3/4.
Document Score() { return Document({4096, 4096, 3072}); }

// Measures are numbered from 1 and positions are EDU from the start of the measure; a
// whole-measure end is kRegionToMeasureEnd, not the last EDU.
struct Good {
  const char* name;
  const char* text;
  int startMeasure;
  std::int32_t startPosition;
  int endMeasure;
  std::int32_t endPosition;
};

class SelectionAccepted : public ::testing::TestWithParam<Good> {};

// The result has two layers: ok() says the text parsed, and has_value() says it named a region
// rather than "none".
TEST_P(SelectionAccepted, GivesTheRegion) {
  const Good& c = GetParam();
  const auto parsed = ParseSelection(c.text, Score());
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  ASSERT_TRUE(parsed->has_value());
  // The region is packed: copy each field out rather than bind a reference to it.
  const EREGION r = **parsed;
  EXPECT_EQ(int{r.startMeasure}, c.startMeasure);
  EXPECT_EQ(std::int32_t{r.startPosition}, c.startPosition);
  EXPECT_EQ(int{r.endMeasure}, c.endMeasure);
  EXPECT_EQ(std::int32_t{r.endPosition}, c.endPosition);
  // The round trip compares only the end position, which is the field a whole-measure end must
  // keep: kRegionToMeasureEnd is written as "end" and must read back as itself.
  const EREGION again = **ParseSelection(DescribeRegion(r), Score());
  EXPECT_EQ(std::int32_t{again.endPosition}, c.endPosition) << "what DescribeRegion writes reads back";
}

// A bare measure spans 0 to kRegionToMeasureEnd, so "2" is 2:0-2:end. Measure 3 lasts 3072 EDU, so
// 3071 is its last position and can be both the start and the end.
INSTANTIATE_TEST_SUITE_P(Texts, SelectionAccepted,
                         ::testing::Values(Good{"WholeMeasures", "1-3", 1, 0, 3, kRegionToMeasureEnd},
                                           Good{"OneWholeMeasure", "2", 2, 0, 2, kRegionToMeasureEnd},
                                           Good{"Positions", "1:512-2:3071", 1, 512, 2, 3071},
                                           Good{"ToTheEnd", "3:0-3:end", 3, 0, 3, kRegionToMeasureEnd},
                                           Good{"LastUnitOfThreeFour", "3:3071-3:3071", 3, 3071, 3, 3071},
                                           Good{"MixedForms", "2-3:100", 2, 0, 3, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// "none" is accepted, but it yields no region at all rather than an error.
TEST(Selection, NoneSelectsNothing) {
  const auto parsed = ParseSelection("none", Score());
  ASSERT_TRUE(parsed.ok());
  EXPECT_FALSE(parsed->has_value());
}

// says only has to appear somewhere in the error, not make up all of it.
struct Bad {
  const char* name;
  const char* text;
  const char* says;  // part of the message
};

class SelectionRefused : public ::testing::TestWithParam<Bad> {};

TEST_P(SelectionRefused, SaysWhy) {
  const auto parsed = ParseSelection(GetParam().text, Score());
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find(GetParam().says), std::string::npos) << parsed.error();
}

// A position must lie from 0 to the measure's length minus one, so 3:3072 is refused in the
// 3072-EDU measure. A lone position such as "1:5" is refused, while a lone measure "2" is accepted
// as a whole measure.
INSTANTIATE_TEST_SUITE_P(
    Texts, SelectionRefused,
    ::testing::Values(Bad{"Empty", "", "is not a measure number"},
                      Bad{"Word", "all", "'all' is not a measure number"},
                      Bad{"MeasureBeyondScore", "2-4",
                          "measure 4 is not in the score (it has measures 1 to 3)"},
                      Bad{"MeasureZero", "0-2", "measure 0 is not in the score"},
                      Bad{"PositionPastMeasureEnd", "3:3072-3:end",
                          "position 3072 is not inside measure 3 (0 to 3071 EDU)"},
                      Bad{"NegativePosition", "1:-1-2", "position -1 is not inside measure 1"},
                      Bad{"EndBeforeStart", "3-1", "ends before it starts"},
                      Bad{"EndBeforeStartInOneMeasure", "2:600-2:599", "ends before it starts"},
                      Bad{"EndAsStart", "1:end-2", "'end' is not a position in EDU"},
                      Bad{"Junk", "1-2x", "'2x' is not a measure number"},
                      Bad{"SinglePoint", "1:5", "a single point is no region"}),
    [](const auto& info) { return std::string(info.param.name); });

// A score file may hold a measure of 0 EDU (measure 2 here). Selected whole,
// it starts at 0, which is how DescribeRegion writes it: that must read back.
TEST(Selection, AWholeMeasureOfNoLengthReadsBackAsWritten) {
  // Measure 2 lasts 0 EDU, so no position lies inside it, yet the start 2:0 that DescribeRegion
  // writes for it must still parse.
  const Document score({4096, 0, 4096});
  const auto parsed = ParseSelection("2-3", score);
  ASSERT_TRUE(parsed.ok() && parsed->has_value()) << (parsed ? "" : parsed.error());
  const std::string written = DescribeRegion(**parsed);
  EXPECT_EQ(written, "2:0-3:end");
  const auto again = ParseSelection(written, score);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(int{(*again)->startMeasure}, 2);
  EXPECT_EQ(std::int32_t{(*again)->startPosition}, 0);
}

// Position 0 is accepted only as the start of a whole measure: 2:1 as a start and 2:0 as an end
// are both refused, with the measure's length in the message.
TEST(Selection, NoOtherPositionLiesInAMeasureOfNoLength) {
  const Document score({4096, 0, 4096});
  for (const char* text : {"2:1-3", "1-2:0"}) {
    const auto parsed = ParseSelection(text, score);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_NE(parsed.error().find("is not inside measure 2 (it lasts 0 EDU)"), std::string::npos)
        << parsed.error();
  }
}

}  // namespace
}  // namespace fxhost::cli
