// Positions in beats: the beat a measure counts in, and --select regions
// written in beats, with the measure's length in beats where one is refused.
#include <gtest/gtest.h>

#include "fxhost/cli/options/measure_beats.h"
#include "fxhost/cli/options/selection_option.h"

namespace fxhost::cli {
namespace {

struct MeterCase {
  const char* name;
  std::vector<std::int32_t> lengths;         // EDU of each measure
  std::vector<std::int32_t> signatureBeats;  // the time signatures' beats (0: none)
  std::vector<std::int32_t> counting;
};

class CountingBeatTest : public ::testing::TestWithParam<MeterCase> {};

TEST_P(CountingBeatTest, IsTheBeatAMusicianCounts) {
  const MeterCase& c = GetParam();
  EXPECT_EQ(CountingBeats(Document(c.lengths), c.signatureBeats), c.counting);
}

INSTANTIATE_TEST_SUITE_P(
    Meters, CountingBeatTest,
    ::testing::Values(MeterCase{"SimpleMeters", {4096, 3072, 4096}, {1024, 1024, 2048}, {1024, 1024, 2048}},
                      MeterCase{"SixEightInDottedQuarters", {3072, 6144}, {512, 512}, {1536, 1536}},
                      MeterCase{"NineSixteenInDottedEighths", {2304}, {256}, {768}},
                      MeterCase{"ThreeEightKeepsEighths", {1536}, {512}, {512}},
                      MeterCase{"FiveEightKeepsEighths", {2560}, {512}, {512}},
                      // A pickup of one eighth takes its meter from the bar after it,
                      // a short last bar from the bar before it.
                      MeterCase{
                          "SixEightPickupAndLastBar", {512, 3072, 2560}, {512, 512, 512}, {1536, 1536, 1536}},
                      // Without time signatures: the longest value up to a quarter
                      // that divides the measure; nothing for an odd length.
                      MeterCase{"NoSignature", {4096, 4608, 100}, {}, {1024, 1536, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pickup of a half note in 4/4, then 4/4, 3/4 and 6/8; printed numbers 0 to 3.
Document Score() { return Document({2048, 4096, 3072, 3072}); }
const std::vector<std::int32_t> kSignatureBeats = {1024, 1024, 1024, 512};
const MeasureNumbers kNumbers({"0", "1", "2", "3"});

struct BeatText {
  const char* name;
  const char* text;
  int startMeasure;
  std::int32_t startPosition;
  int endMeasure;
  std::int32_t endPosition;
};

class BeatSelectionAccepted : public ::testing::TestWithParam<BeatText> {};

TEST_P(BeatSelectionAccepted, GivesThePositionOfTheBeat) {
  const BeatText& c = GetParam();
  const Document score = Score();
  const auto parsed = ParseSelection(c.text, score, kNumbers, CountingBeats(score, kSignatureBeats));
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  ASSERT_TRUE(parsed->has_value());
  const EREGION r = **parsed;
  EXPECT_EQ(int{r.startMeasure}, c.startMeasure);
  EXPECT_EQ(std::int32_t{r.startPosition}, c.startPosition);
  EXPECT_EQ(int{r.endMeasure}, c.endMeasure);
  EXPECT_EQ(std::int32_t{r.endPosition}, c.endPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BeatSelectionAccepted,
    ::testing::Values(BeatText{"BeatToBeat", "1.3-2.2", 2, 2048, 3, 1024},
                      BeatText{"PickupBeatTwo", "0.2-1", 1, 1024, 2, kRegionToMeasureEnd},
                      BeatText{"SixEightSecondBeat", "3.2-3.2+1/2", 4, 1536, 4, 2304},
                      // A third of a quarter is 341 1/3 EDU, two thirds 682 2/3: nearest.
                      BeatText{"ThirdsRoundToTheNearest", "1.1+1/3-1.1+2/3", 2, 341, 2, 683},
                      BeatText{"EighthOfASixEightBeatRoundsHalvesUp", "3.1+1/1024-3", 4, 2, 4,
                               kRegionToMeasureEnd},
                      BeatText{"BeatsAndEduMixed", "1.2-2:100", 2, 1024, 3, 100},
                      BeatText{"ByIndex", "#2.4-#3.1", 2, 3072, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadBeat {
  const char* name;
  const char* text;
  const char* says;
};

class BeatSelectionRefused : public ::testing::TestWithParam<BadBeat> {};

TEST_P(BeatSelectionRefused, NamesTheMeasuresLengthInBeats) {
  const Document score = Score();
  const auto parsed = ParseSelection(GetParam().text, score, kNumbers, CountingBeats(score, kSignatureBeats));
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find(GetParam().says), std::string::npos) << parsed.error();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BeatSelectionRefused,
    ::testing::Values(
        BadBeat{"PastAFourFourMeasure", "1.5-2",
                "beat 5 is not in measure 1 (#2), which lasts 4 beats (quarters)"},
        BadBeat{"PastTheSixEight", "3.3-3", "which lasts 2 beats (dotted quarters)"},
        BadBeat{"PastThePickup", "0.3-1", "beat 3 is not in measure 0 (#1), which lasts 2 beats (quarters)"},
        BadBeat{"HugeBeat", "1.99999999999999-2", "which lasts 4 beats"},
        BadBeat{"BeatOverflowingLong", "1.999999999999999999999-2", "is not a beat"},
        BadBeat{"BeatZero", "1.0-2", "'0' is not a beat"}, BadBeat{"NegativeBeat", "1.-1-2", "is not a beat"},
        BadBeat{"WholeFraction", "1.1+4/4-2", "'1+4/4' is not a beat"},
        BadBeat{"ZeroDenominator", "1.1+0/0-2", "is not a beat"},
        BadBeat{"HugeDenominator", "1.1+1/99999999-2", "is not a beat"},
        BadBeat{"Decimal", "1.2.5-2", "'2.5' is not a beat"}, BadBeat{"Empty", "1.-2", "'' is not a beat"},
        BadBeat{"SinglePoint", "1.2", "a single point is no region"}),
    [](const auto& info) { return std::string(info.param.name); });

// A measure of a quarter and a half in 4/4 lasts one and a half beats.
TEST(BeatSelection, AShortMeasureIsNamedInFractionsOfABeat) {
  const Document score({1536, 4096});
  const auto parsed =
      ParseSelection("1.2+1/2-2", score, MeasureNumbers(), CountingBeats(score, {1024, 1024}));
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find("which lasts 1 1/2 beats (quarters)"), std::string::npos) << parsed.error();
}

}  // namespace
}  // namespace fxhost::cli
