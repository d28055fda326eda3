// Reading MusicXML into the host's score document: measure lengths from the
// content, tempo records from sound tempos and metronome marks, printed
// measure numbers, and refusals and warnings for bad or odd files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/formats/musicxml/musicxml_score.h"
#include "fxhost/formats/musicxml/text_encoding.h"
#include "tests/fxhost/formats/musicxml/musicxml_fixtures.h"

namespace {

using fxhost::musicxml::ImportMusicXml;
using namespace musicxml_fixtures;

std::vector<std::int32_t> Lengths(const fxhost::Document& document) {
  std::vector<std::int32_t> lengths;
  for (int m = 1; m <= document.MeasureCount(); ++m) lengths.push_back(document.MeasureDuration(m));
  return lengths;
}

struct LengthCase {
  const char* name;
  std::vector<std::string> measures;  // the first part's measure bodies
  std::vector<std::int32_t> lengths;  // EDU
};

class MeasureLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(MeasureLengthTest, ComeFromTheContentOrTheTimeSignature) {
  const LengthCase& c = GetParam();
  const auto score = ImportMusicXml(Partwise({c.measures}), "t.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  EXPECT_EQ(Lengths(*score->document), c.lengths);
}

const std::string k44 = Attributes(4, "4", "4");  // a quarter is 4 divisions

const LengthCase kLengths[] = {
    // A whole note at 4 divisions a quarter: 16 divisions, 4096 EDU.
    {"FullMeasure", {k44 + Note(16)}, {4096}},
    // A pickup of one quarter, then a full measure.
    {"Pickup", {k44 + Note(4), Note(16)}, {1024, 4096}},
    // Five quarters in 4/4: the content wins.
    {"Overfull", {k44 + Note(4) + Note(4) + Note(4) + Note(4) + Note(4)}, {5120}},
    // No timed content: the time signature in force (3/4 = 3072).
    {"EmptyUsesTimeSignature", {Attributes(4, "3", "4"), ""}, {3072, 3072}},
    // Composite beats "3+2" over 8: five eighths, 2560 EDU.
    {"CompositeTimeSignature", {Attributes(4, "3+2", "8")}, {2560}},
    // Chord notes and grace notes take no time: quarter + chord + grace + quarter.
    {"ChordsAndGraces", {k44 + Note(4) + Note(4, "<chord/>") + Grace() + Note(4)}, {2048}},
    // Two voices by backup: the longer voice decides (3 quarters).
    {"Voices", {k44 + Note(8) + Backup(8) + Note(4) + Note(4) + Note(4)}, {3072}},
    // A forward counts like a note.
    {"Forward", {k44 + Note(4) + Forward(8)}, {3072}},
    // Divisions change mid-part: 4 then 3 a quarter; 3 triplet eighths of 1 make a quarter.
    {"DivisionsChange",
     {k44 + Note(16), Attributes(3, "", "") + Note(1) + Note(1) + Note(1) + Note(9)},
     {4096, 4096}},
    // One triplet eighth alone lasts 341 1/3 EDU: rounded to 341.
    {"TupletRounded", {Attributes(3, "", "") + Note(1)}, {341}},
    // Durations may be decimals: 2.5 divisions at 5 a quarter is half a quarter.
    {"DecimalDuration", {Attributes(5, "", "") + Note(2.5)}, {512}},
};
INSTANTIATE_TEST_SUITE_P(MusicXml, MeasureLengthTest, testing::ValuesIn(kLengths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicXmlImport, TheLongestPartDecidesAMeasure) {
  const auto score = ImportMusicXml(Partwise({{k44 + Note(4)}, {k44 + Note(12)}}), "t.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  EXPECT_EQ(Lengths(*score->document), (std::vector<std::int32_t>{3072}));
}

struct TempoCase {
  const char* name;
  std::vector<std::vector<std::string>> parts;
  std::vector<Record> records;
};

class TempoMarkTest : public testing::TestWithParam<TempoCase> {};

TEST_P(TempoMarkTest, BecomeTempoRecords) {
  const TempoCase& c = GetParam();
  const auto score = ImportMusicXml(Partwise(c.parts), "t.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  EXPECT_EQ(Records(*score->document), c.records);
}

// Real tempos: q=60 67108, q=90 100663, q=100 111848, q=120 134217 (the plug-in's conversion).
const TempoCase kTempos[] = {
    {"SoundInDirection", {{k44 + SoundDirection("100") + Note(16)}}, {{1, 0, 111848}}},
    {"SoundInMeasure", {{k44 + Note(4) + "<sound tempo=\"120\"/>" + Note(12)}}, {{1, 1024, 134217}}},
    {"DecimalTempo", {{k44 + SoundDirection("59.9999") + Note(16)}}, {{1, 0, 67108}}},
    // A metronome mark alone plays: a dotted quarter at 60 is 90 quarters.
    {"MetronomeDotted", {{k44 + Metronome("quarter", 1, "60") + Note(16)}}, {{1, 0, 100663}}},
    {"MetronomeHalf", {{k44 + Metronome("half", 0, "50") + Note(16)}}, {{1, 0, 111848}}},
    // With a sound tempo in its direction, the sound tempo wins.
    {"SoundOverridesMetronome", {{k44 + Metronome("quarter", 0, "80", "120") + Note(16)}}, {{1, 0, 134217}}},
    // A metric modulation (no count) and a count that is no number give nothing.
    {"NoCountNoTempo",
     {{k44 +
       "<direction><direction-type><metronome><beat-unit>quarter</beat-unit><beat-unit>half</beat-unit>"
       "</metronome></direction-type></direction>" +
       Metronome("quarter", 0, "c. 100") + Note(16)}},
     {}},
    // The same mark in two parts counts once; another value at the same place is another record.
    {"SameMarkInTwoParts",
     {{k44 + SoundDirection("100") + Note(16)}, {k44 + SoundDirection("100") + Note(16)}},
     {{1, 0, 111848}}},
    {"DifferentMarksAtOnePlace",
     {{k44 + SoundDirection("100") + Note(16)}, {k44 + SoundDirection("120") + Note(16)}},
     {{1, 0, 111848}, {1, 0, 134217}}},
    // After the last note of a measure: the start of the next measure; after the last measure: past the
    // score.
    {"AtMeasureEnd",
     {{k44 + Note(16) + SoundDirection("100"), Note(16) + SoundDirection("120")}},
     {{2, 0, 111848}, {3, 0, 134217}}},
    // Rows in position order within a measure, whatever the parts' order.
    {"PositionOrder",
     {{k44 + Note(8) + SoundDirection("120") + Note(8)}, {k44 + SoundDirection("100") + Note(16)}},
     {{1, 0, 111848}, {1, 2048, 134217}}},
    // An offset moves the tempo only when it says it affects the sound.
    {"OffsetForSound",
     {{k44 +
       "<direction><direction-type><words>a</words></direction-type><offset sound=\"yes\">4</offset>"
       "<sound tempo=\"100\"/></direction>" +
       "<direction><direction-type><words>b</words></direction-type><offset>4</offset>"
       "<sound tempo=\"120\"/></direction>" +
       Note(16)}},
     {{1, 0, 134217}, {1, 1024, 111848}}},
};
INSTANTIATE_TEST_SUITE_P(MusicXml, TempoMarkTest, testing::ValuesIn(kTempos),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicXmlImport, KeepsPrintedMeasureNumbers) {
  const auto score =
      ImportMusicXml(Partwise({{k44 + Note(4), Note(16), Note(16)}}, {"0", "1", "1"}), "t.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  EXPECT_EQ(score->measureNumbers, (std::vector<std::string>{"0", "1", "1"}));
}

TEST(MusicXmlImport, KeepsEachMeasuresBeat) {
  // 4/4 counts quarters (1024 EDU), 6/8 eighths (512); without a time signature nothing is known.
  const auto score =
      ImportMusicXml(Partwise({{k44 + Note(16), Attributes(4, "6", "8") + Note(12)}}), "t.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  EXPECT_EQ(score->beatLengths, (std::vector<std::int32_t>{1024, 512}));
  const auto bare = ImportMusicXml(Partwise({{Attributes(4, "", "") + Note(16)}}), "t.musicxml");
  ASSERT_TRUE(bare.ok());
  EXPECT_EQ(bare->beatLengths, (std::vector<std::int32_t>{0}));
}

TEST(MusicXmlImport, ReadsUtf16WithAByteOrderMark) {
  using fxhost::musicxml::EncodeText;
  using fxhost::musicxml::TextEncoding;
  const std::string text = Partwise({{k44 + SoundDirection("120") + Note(16)}});
  for (auto form : {TextEncoding::Form::kUtf16LittleEndian, TextEncoding::Form::kUtf16BigEndian}) {
    const auto score = ImportMusicXml(EncodeText(text, {form, true}), "t.musicxml");
    ASSERT_TRUE(score.ok()) << score.error();
    EXPECT_EQ(Records(*score->document), (std::vector<Record>{{1, 0, 134217}}));
  }
}

struct RefusalCase {
  const char* name;
  std::string text;
  std::string message;  // the whole one-line message
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, NamesTheFileAndThePlace) {
  const RefusalCase& c = GetParam();
  const auto score = ImportMusicXml(c.text, "bad.musicxml");
  ASSERT_FALSE(score.ok());
  EXPECT_EQ(score.error(), c.message);
}

const RefusalCase kRefusals[] = {
    {"Malformed", "<score-partwise>\n  <part id=\"P1\">\n    <measure></part>\n</score-partwise>",
     "bad.musicxml: line 3, column 16: Start-end tags mismatch"},
    {"Timewise", "<score-timewise/>",
     "bad.musicxml: line 1: timewise MusicXML is not supported; convert it to partwise (for example with the "
     "MusicXML schema's timepart.xsl) or export it partwise from its program"},
    {"NotAScore", "<html/>",
     "bad.musicxml: line 1: the root element is <html>, not a MusicXML <score-partwise>"},
    {"NoParts", "<score-partwise>\n<part-list/>\n</score-partwise>",
     "bad.musicxml: line 1: the score has no <part>"},
    {"NoMeasures", "<score-partwise>\n<part id=\"P1\"/>\n</score-partwise>",
     "bad.musicxml: line 2: the first part has no <measure>"},
    {"DivisionsZero", Partwise({{Attributes(0, "4", "4") + Note(4)}}),
     "bad.musicxml: line 7 (part P1, measure 1): divisions \"0\": a quarter must have a positive number of "
     "divisions"},
    {"NegativeDuration", Partwise({{k44 + Note(-4)}}),
     "bad.musicxml: line 12 (part P1, measure 1): duration \"-4\" is not a number of divisions 0 or more"},
    {"MissingDuration", Partwise({{k44 + "<note><rest/></note>"}}),
     "bad.musicxml: line 9 (part P1, measure 1): <note> without a <duration>"},
    {"AbsurdDuration", Partwise({{k44 + Note(999999999999999.0) + Note(999999999999999.0)}}),
     "bad.musicxml: line 5 (part P1, measure 1): the measure lasts 511999999999999488 EDU, more than a score "
     "can hold"},
    {"AbsurdDivisions",
     Partwise(
         {{"\n<attributes><divisions>0.00000000000001</divisions></attributes>" + Note(999999999999999.0)}}),
     "bad.musicxml: line 7 (part P1, measure 1): a duration too large to add up (absurd <duration> or "
     "<divisions>)"},
};
// Engravers read a duration before any divisions; so does the importer, saying so.
TEST(MusicXmlImport, ReadsADurationBeforeAnyDivisionsAsOneDivisionAQuarter) {
  const auto score = ImportMusicXml(Partwise({{Note(4)}}), "odd.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  EXPECT_EQ(score->document->MeasureDuration(1), 4096);
  ASSERT_EQ(score->warnings.size(), 1u);
  EXPECT_EQ(score->warnings[0],
            "odd.musicxml: line 8 (part P1, measure 1): a duration before any <divisions> says how long a "
            "quarter is; taken as 1 division a quarter");
}

INSTANTIATE_TEST_SUITE_P(MusicXml, RefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicXmlImport, OddButLegalScoresAreReadWithWarnings) {
  // The second part is a measure short, and the first part's second measure has no length.
  const auto score =
      ImportMusicXml(Partwise({{Attributes(4, "", "") + Note(16), ""}, {k44 + Note(16)}}), "odd.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  EXPECT_EQ(Lengths(*score->document), (std::vector<std::int32_t>{4096, 0}));
  ASSERT_EQ(score->warnings.size(), 2u);
  EXPECT_EQ(score->warnings[0],
            "odd.musicxml: line 17 (part P2): this part has 1 measures, the first part 2");
  EXPECT_EQ(
      score->warnings[1],
      "odd.musicxml: line 14 (part P1, measure 2): the measure has no length (no timed notes and no time "
      "signature)");
}

TEST(MusicXmlImport, TellsMusicXmlFromJsonByContent) {
  using fxhost::musicxml::LooksLikeMusicXml;
  EXPECT_TRUE(LooksLikeMusicXml("<?xml version=\"1.0\"?>\n<!DOCTYPE x>\n<!-- a -->\n<score-partwise/>"));
  EXPECT_TRUE(LooksLikeMusicXml(std::string("PK\3\4", 4)));
  EXPECT_TRUE(LooksLikeMusicXml(fxhost::musicxml::EncodeText(
      "<score-timewise/>", {fxhost::musicxml::TextEncoding::Form::kUtf16BigEndian, true})));
  EXPECT_FALSE(LooksLikeMusicXml("{\"measures\": [4096]}"));
  EXPECT_FALSE(LooksLikeMusicXml("<html/>"));
}

}  // namespace
