/*
 * Tests how the score file reads and writes measures, tempo records and screens: what ParseScore
 * accepts, the exact one-line refusals it gives, and that ScoreToJson output reads back to the
 * same document and the same text. Flat, Records and Measures flatten a Document into plain
 * vectors, so a whole document compares in one EXPECT_EQ. Each refusal starts with the file name
 * passed to ParseScore. It then gives either a line and column for syntax errors or a JSON pointer
 * to the offending value. The last tests go through real files in a fresh temporary directory via
 * WriteScoreFile and ReadScoreFile.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/formats/json/score_file.h"

namespace {

using fxhost::Document;
using fxhost::ParseScore;

// One tempo record with the owner it sits under; the defaulted == lets vectors of them compare in
// a single assertion.
struct Flat {
  int owner;
  std::int32_t position, tempo, base;
  bool operator==(const Flat&) const = default;
};

// Walks owners in the order TempoOwners gives and each owner's records in stored order, so two
// documents compare equal only if both orders match too.
std::vector<Flat> Records(const Document& document) {
  std::vector<Flat> flat;
  for (std::uint16_t owner : document.TempoOwners()) {
    for (const EDTTempo& r : document.TempoRecords(owner))
      flat.push_back({owner, r.position, r.realTempo, r.base});
  }
  return flat;
}

// Measures are numbered from 1, so the loop runs from 1 to MeasureCount inclusive, and an empty
// score yields an empty vector.
std::vector<std::int32_t> Measures(const Document& document) {
  std::vector<std::int32_t> measures;
  for (int m = 1; m <= document.MeasureCount(); ++m) measures.push_back(document.MeasureDuration(m));
  return measures;
}

// Measures may be EDU integers or "N/D" text, including a zero-length measure. Tempo records may
// sit on a measure past the score's six, here 65535, and take the extreme int32 position and
// tempo.
TEST(ScoreFile, ReadsDurationsTimeSignaturesAndTempoRecords) {
  const auto result = ParseScore(R"({
    "measures": [4096, "3/4", "6/8", "1/1", "7/64", 0],
    "tempo": [
      {"measure": 1, "position": 0, "tempo": 67108, "base": 1000},
      {"measure": 1, "position": 0, "tempo": 70000},
      {"measure": 2, "position": -1, "tempo": 5, "base": 7},
      {"measure": 65535, "position": 2147483647, "tempo": -2147483648}
    ]})",
                                 "score.json");
  ASSERT_TRUE(result.ok()) << result.error();
  // N/D is N * 4096 / D EDU: 3/4 = 3072, 6/8 = 3072, 1/1 = 4096, 7/64 = 448.
  EXPECT_EQ(Measures(*result), (std::vector<std::int32_t>{4096, 3072, 3072, 4096, 448, 0}));
  EXPECT_EQ(Records(*result), (std::vector<Flat>{{1, 0, 67108, 1000},
                                                 {1, 0, 70000, 1000},  // base left out: 1000
                                                 {2, -1, 5, 7},
                                                 {65535, 2147483647, -2147483648, 1000}}));
  // The score has six measures, so a record on measure 65535 lies beyond the score yet is still
  // kept.
  EXPECT_TRUE(result->IsBeyondScore(65535));
}

// ---- refusals ----

struct RefusalCase {
  const char* name;
  const char* text;
  const char* message;  // the whole message, or its start when it ends in "..."
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class Refused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, WithAMessageNamingFilePlaceAndFault) {
  const RefusalCase& c = GetParam();
  const auto result = ParseScore(c.text, "score.json");
  ASSERT_FALSE(result.ok());
  std::string expected = c.message;
  // Requiring more than three characters means a message of only "..." is compared whole rather
  // than as an empty prefix.
  if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
    expected.resize(expected.size() - 3);
    EXPECT_EQ(result.error().substr(0, expected.size()), expected) << result.error();
  } else {
    EXPECT_EQ(result.error(), expected);
  }
}

// Syntax errors give a line and column: in {"measures": [4096,]} the ']' is the 20th character,
// hence column 20. Other refusals name a JSON pointer, where '/' in a key becomes ~1 and '~'
// becomes ~0. "N/D" lasts N * 4096 / D EDU, with D a power of two from 1 to 64. For example,
// "524288/1" gives 2147483648, one past the longest measure allowed. Tempo records must go in
// measure order: positions 0 then 9 in measure 2 pass, but a later return to measure 1 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        RefusalCase{"TrailingComma", "{\"measures\": [4096,]}",
                    "score.json: line 1, column 20: syntax error while parsing value - unexpected ']'..."},
        RefusalCase{"BrokenOnALaterLine", "{\n  \"measures\": [4096],\n  \"tempo\": [}\n}",
                    "score.json: line 3, column 13: syntax error..."},
        RefusalCase{"Empty", "", "score.json: line 1, column 1: syntax error..."},
        RefusalCase{"TextAfterTheObject", "{\"measures\": []} x",
                    "score.json: line 1, column 18: syntax error..."},
        RefusalCase{
            "TopLevelNotAnObject", "[4096]",
            "score.json: top level: expected an object with \"measures\" and \"tempo\", found an array"},
        RefusalCase{"MissingMeasures", "{\"tempo\": []}", "score.json: top level: missing key \"measures\""},
        RefusalCase{"UnknownTopLevelKey", "{\"measures\": [], \"tempos\": []}",
                    "score.json: /tempos: unknown key \"tempos\" (expected one of: measures, tempo, records, "
                    "entries, screens, menuBar, layout)"},
        RefusalCase{"ScreenWithoutArea",
                    "{\"measures\": [], \"screens\": [{\"x\": 0, \"y\": 0, \"width\": 0, \"height\": 900}]}",
                    "score.json: /screens/0/width: expected a number from 1 to 1000000, found 0"},
        RefusalCase{"NoScreens", "{\"measures\": [], \"screens\": []}",
                    "score.json: /screens: no screen: a score that names its screens names at least one..."},
        RefusalCase{"ScreenMissingHeight",
                    "{\"measures\": [], \"screens\": [{\"x\": 0, \"y\": 0, \"width\": 10}]}",
                    "score.json: /screens/0: missing key \"height\""},
        // The JSON parser refuses these numbers itself, outside its syntax errors.
        RefusalCase{"NumberBeyondDoubleInAnArray", "{\"measures\": [4096, 1e400]}",
                    "score.json: /measures/1: the number 1e400 is too large (beyond the range of a double)"},
        RefusalCase{"NumberBeyondDoubleAsAValue", "{\"measures\": [], \"menuBar\": -2E+999}",
                    "score.json: /menuBar: the number -2E+999 is too large (beyond the range of a double)"},
        RefusalCase{"NegativeMenuBar", "{\"measures\": [], \"menuBar\": -1}",
                    "score.json: /menuBar: expected a number from 0 to 1000000, found -1"},
        RefusalCase{"UnknownKeyIsEscapedInThePointer", "{\"measures\": [], \"a/b~\": 1}",
                    "score.json: /a~1b~0: unknown key \"a/b~\"..."},
        RefusalCase{"RepeatedTopLevelKey", "{\"measures\": [], \"measures\": [4096]}",
                    "score.json: /measures: key \"measures\" appears twice"},
        RefusalCase{"RepeatedKeyInALaterRecord",
                    "{\"measures\": [1, 2], \"tempo\": [{\"measure\": 1, \"position\": 0, \"tempo\": 5},"
                    " {\"measure\": 1, \"position\": 0, \"tempo\": 5, \"position\": 3}]}",
                    "score.json: /tempo/1/position: key \"position\" appears twice"},
        RefusalCase{
            "MeasuresNotAnArray", "{\"measures\": 4096}",
            "score.json: /measures: expected an array of measures (durations in EDU or time signatures such "
            "as \"3/4\"), found 4096"},
        RefusalCase{
            "MeasureWithAFraction", "{\"measures\": [4096, 4096.5]}",
            "score.json: /measures/1: expected a duration in EDU (an integer from 0 to 2147483647) or a time "
            "signature such as \"3/4\", found the number 4096.5"},
        RefusalCase{"NegativeMeasure", "{\"measures\": [-1]}",
                    "score.json: /measures/0: expected an integer from 0 to 2147483647, found -1"},
        RefusalCase{"MeasureTooLong", "{\"measures\": [2147483648]}",
                    "score.json: /measures/0: expected an integer from 0 to 2147483647, found 2147483648"},
        RefusalCase{
            "MeasureIsBoolean", "{\"measures\": [true]}",
            "score.json: /measures/0: expected a duration in EDU (an integer from 0 to 2147483647) or a time "
            "signature such as \"3/4\", found true"},
        RefusalCase{"NotATimeSignature", "{\"measures\": [\"3-4\"]}",
                    "score.json: /measures/0: \"3-4\" is not a time signature \"N/D\" such as \"3/4\", nor a "
                    "duration "
                    "in EDU"},
        RefusalCase{"TimeSignatureWithSpaces", "{\"measures\": [\" 3/4\"]}",
                    "score.json: /measures/0: \" 3/4\" is not a time signature..."},
        RefusalCase{
            "BeatNotAPowerOfTwo", "{\"measures\": [\"4/4\", \"3/5\"]}",
            "score.json: /measures/1: \"3/5\": the beat must be 1, 2, 4, 8, 16, 32 or 64 (a whole note "
            "divided by a power of two)"},
        RefusalCase{"BeatTooShort", "{\"measures\": [\"3/128\"]}",
                    "score.json: /measures/0: \"3/128\": the beat must be..."},
        RefusalCase{"BeatZero", "{\"measures\": [\"3/0\"]}",
                    "score.json: /measures/0: \"3/0\": the beat must be..."},
        RefusalCase{"NoBeats", "{\"measures\": [\"0/4\"]}",
                    "score.json: /measures/0: \"0/4\": a measure needs at least 1 beat"},
        RefusalCase{
            "TimeSignatureTooLong", "{\"measures\": [\"524288/1\"]}",
            "score.json: /measures/0: \"524288/1\" is too long: a measure lasts at most 2147483647 EDU"},
        RefusalCase{"TempoNotAnArray", "{\"measures\": [], \"tempo\": {}}",
                    "score.json: /tempo: expected an array of tempo records, found an object"},
        RefusalCase{"TempoRecordNotAnObject", "{\"measures\": [], \"tempo\": [5]}",
                    "score.json: /tempo/0: expected a tempo record..."},
        RefusalCase{"MeasureZero",
                    "{\"measures\": [4096], \"tempo\": [{\"measure\": 0, \"position\": 0, \"tempo\": 1}]}",
                    "score.json: /tempo/0/measure: expected an integer from 1 to 65535, found 0"},
        RefusalCase{
            "MeasurePastTheKeyRange",
            "{\"measures\": [4096], \"tempo\": [{\"measure\": 65536, \"position\": 0, \"tempo\": 1}]}",
            "score.json: /tempo/0/measure: expected an integer from 1 to 65535, found 65536"},
        RefusalCase{
            "MeasureAsString",
            "{\"measures\": [4096], \"tempo\": [{\"measure\": \"1\", \"position\": 0, \"tempo\": 1}]}",
            "score.json: /tempo/0/measure: expected an integer from 1 to 65535, found the string \"1\""},
        RefusalCase{
            "PositionPastInt32",
            "{\"measures\": [4096], \"tempo\": [{\"measure\": 1, \"position\": 2147483648, \"tempo\": 1}]}",
            "score.json: /tempo/0/position: expected an integer from -2147483648 to 2147483647, found "
            "2147483648"},
        RefusalCase{"TempoMissing", "{\"measures\": [4096], \"tempo\": [{\"measure\": 1, \"position\": 0}]}",
                    "score.json: /tempo/0: missing key \"tempo\""},
        RefusalCase{"UnknownRecordKey",
                    "{\"measures\": [4096], \"tempo\": [{\"measure\": 1, \"position\": 0, \"bpm\": 60}]}",
                    "score.json: /tempo/0/bpm: unknown key \"bpm\" (expected one of: measure, position, "
                    "tempo, base)"},
        RefusalCase{
            "RecordsOutOfOrder",
            "{\"measures\": [4096, 4096], \"tempo\": [{\"measure\": 2, \"position\": 0, \"tempo\": 1},"
            " {\"measure\": 2, \"position\": 9, \"tempo\": 1}, {\"measure\": 1, \"position\": 0, \"tempo\": "
            "1}]}",
            "score.json: /tempo/2/measure: tempo records out of order: measure 1 comes after measure 2 (list "
            "them in measure order)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nesting: 64 levels of arrays and objects are read (and judged as a score),
// a 65th is refused where it opens; a hostile depth is refused as quickly.
std::string NestedLayout(int arrays) {
  // Builds a score whose layout is that many nested empty arrays; with the top-level object that
  // makes arrays + 1 levels.
  return "{\"measures\": [], \"layout\": " + std::string(arrays, '[') + std::string(arrays, ']') + "}";
}

TEST(ScoreNesting, IsCappedAt64Levels) {
  // The top-level object and 63 arrays: 64 levels, read, then refused as a layout.
  const auto deepest = ParseScore(NestedLayout(63), "score.json");
  ASSERT_FALSE(deepest.ok());
  // At exactly 64 levels the depth rule must not fire; the refusal comes from judging the layout,
  // so its message lacks "nested".
  EXPECT_EQ(deepest.error().find("nested"), std::string::npos) << deepest.error();
  // One more: the 65th level opens inside the 64th, /layout followed by 62 "/0".
  std::string pointer = "/layout";
  // The first array sits at /layout and each deeper one adds "/0". The 64th level (the 63rd array)
  // is therefore at /layout plus 62 "/0", and the 65th opens there.
  for (int i = 0; i < 62; ++i) pointer += "/0";
  const auto deeper = ParseScore(NestedLayout(64), "score.json");
  ASSERT_FALSE(deeper.ok());
  EXPECT_EQ(deeper.error(), "score.json: " + pointer + ": arrays and objects nested more than 64 deep");
  // 200 KB of brackets once ran out of memory.
  const auto hostile = ParseScore(std::string(100'000, '[') + std::string(100'000, ']'), "score.json");
  ASSERT_FALSE(hostile.ok());
  EXPECT_NE(hostile.error().find("nested more than 64 deep"), std::string::npos);
}

TEST(ScoreFile, RefusesMoreMeasuresThanAScoreCanNumber) {
  std::string text = "{\"measures\": [0";
  // The first 0 plus kMaxMeasures more make kMaxMeasures + 1 measures, one over the limit; the
  // message gives 32768 against at most 32767.
  for (int i = 1; i < Document::kMaxMeasures + 1; ++i) text += ",0";
  text += "]}";
  const auto result = ParseScore(text, "big.json");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "big.json: /measures: 32768 measures: a score has at most 32767");
}

// ---- writing and reading back ----

Document SampleDocument() {
  // Four measures: two with EDU durations, one of zero length and one of 448. Tempo records go on
  // measures 1, 4, 5 (past the four) and 65535.
  Document document({4096, 3072, 0, 448});
  document.InsertTempoRecord(1, -1, EDTTempo{0, 67108, 1000});
  document.InsertTempoRecord(1, -1, EDTTempo{0, 70000, 1000});  // same position: index order kept
  document.InsertTempoRecord(4, -1, EDTTempo{-1, 134217, 999});
  document.InsertTempoRecord(5, -1, EDTTempo{0, 134217, 1000});  // beyond the score
  // INT32_MIN is spelled -2147483647 - 1 because the literal 2147483648 does not fit an int, so
  // negating it would give a wider type.
  document.InsertTempoRecord(65535, -1, EDTTempo{2147483647, -2147483647 - 1, 1000});
  return document;
}

TEST(ScoreFile, WrittenTextReadsBackToTheSameDocument) {
  const Document original = SampleDocument();
  const std::string text = fxhost::ScoreToJson(original);
  const auto result = ParseScore(text, "written.json");
  ASSERT_TRUE(result.ok()) << result.error() << "\n" << text;
  EXPECT_EQ(Measures(*result), Measures(original));
  EXPECT_EQ(Records(*result), Records(original));
  // Writing the read document again must give identical text.
  EXPECT_EQ(fxhost::ScoreToJson(*result), text);
  // Base 999 differs from the default 1000, and the written text must carry it explicitly after
  // position and tempo.
  EXPECT_NE(text.find("{\"measure\": 4, \"position\": -1, \"tempo\": 134217, \"base\": 999}"),
            std::string::npos)
      << text;

  // The screens a score asks for travel with it.
  Document shown = SampleDocument();
  fxhost::DisplaySettings display;
  // Two screens, the second at a negative fractional y, check that non-integer coordinates survive
  // writing and reading.
  display.screens =
      std::vector<fxhost::DisplaySettings::Screen>{{0, 0, 1440, 900}, {1440, -124.5, 1280, 1024}};
  display.menuBarHeight = 24;
  shown.SetDisplay(display);
  const auto shown_again = ParseScore(fxhost::ScoreToJson(shown), "shown.json");
  ASSERT_TRUE(shown_again.ok()) << shown_again.error();
  ASSERT_TRUE(shown_again->Display().screens.has_value());
  ASSERT_EQ(shown_again->Display().screens->size(), 2u);
  EXPECT_EQ((*shown_again->Display().screens)[1].y, -124.5);
  EXPECT_EQ(shown_again->Display().menuBarHeight, 24.0);
  // The original text came from a document without screens, so it must not mention them.
  EXPECT_EQ(text.find("screens"), std::string::npos) << "a score without screens writes none";

  // A default Document writes text that reads back as a score with no measures.
  const auto empty = ParseScore(fxhost::ScoreToJson(Document()), "empty.json");
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_EQ(empty->MeasureCount(), 0);
}

class ScoreFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in the array in place, so the array then holds the created
    // directory's path. A failed ASSERT here stops the test before its body runs.
    char pattern[] = "/tmp/fxhost_score_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  // Removes the directory and every file the test left there, with the path in single quotes for
  // the shell.
  void TearDown() override { std::system(("rm -rf '" + directory_ + "'").c_str()); }
  std::string directory_;
};

TEST_F(ScoreFileOnDisk, WritesAndReadsBack) {
  const std::string path = directory_ + "/score.json";
  const fxhost::Status written = fxhost::WriteScoreFile(SampleDocument(), path);
  ASSERT_TRUE(written) << written.error();
  // After the write, no file named path + ".tmp" may remain.
  EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);  // no temporary left behind
  const auto result = fxhost::ReadScoreFile(path);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(Records(*result), Records(SampleDocument()));
}

TEST_F(ScoreFileOnDisk, ReportsFilesThatCannotBeReadOrWritten) {
  const std::string missing = directory_ + "/missing.json";
  // A failed open appends the system's error text. A directory path gets its own message instead
  // of an open error.
  EXPECT_EQ(fxhost::ReadScoreFile(missing).error(), missing + ": cannot open: No such file or directory");
  EXPECT_EQ(fxhost::ReadScoreFile(directory_).error(), directory_ + ": is a directory, not a score file");

  const std::string nowhere = directory_ + "/no/such/dir/score.json";
  // Writing into a directory that does not exist must fail with the path and the system's error
  // text.
  const fxhost::Status written = fxhost::WriteScoreFile(SampleDocument(), nowhere);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), nowhere + ": cannot write: No such file or directory");

  // A refused file names the path it was read from.
  const std::string bad = directory_ + "/bad.json";
  std::ofstream(bad) << "{\"measures\": [\"3/4\", \"5/6\"]}";
  // "5/6" has a beat that is not a power of two. Only the prefix is checked: the path plus the 15
  // characters of ": /measures/1: ".
  EXPECT_EQ(fxhost::ReadScoreFile(bad).error().substr(0, bad.size() + 15), bad + ": /measures/1: ");
}

}  // namespace
