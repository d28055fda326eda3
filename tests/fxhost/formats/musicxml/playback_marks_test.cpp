// What the reader takes from a MusicXML file about the order of play and the
// printed tempo marks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/formats/musicxml/musicxml_score.h"
#include "tests/fxhost/formats/musicxml/musicxml_fixtures.h"

namespace {

using namespace musicxml_fixtures;
using fxhost::MeasurePlayback;

// Wraps the content in a barline element at the given location ("left" or "right"), with a newline
// and six spaces in front of it.
std::string Barline(const std::string& location, const std::string& content) {
  return "\n      <barline location=\"" + location + "\">" + content + "</barline>";
}
// Writes the attribute text unchanged into an empty sound element, e.g. Sound("segno=\"s1\"")
// gives <sound segno="s1"/>.
std::string Sound(const std::string& attributes) { return "\n      <sound " + attributes + "/>"; }

struct MarksCase {
  const char* name;
  std::vector<std::string> measures;  // bodies after the first measure's attributes and a whole note each
  // One MeasurePlayback per measure, in order: the test compares the whole vector, so it must hold
  // as many entries as measures lists.
  std::vector<MeasurePlayback> expected;
};

// Starts from a default MeasurePlayback and lets the setter change only the fields a case is
// about. The rows pass capture-less lambdas, which convert to this function pointer.
MeasurePlayback Marks(void (*set)(MeasurePlayback&)) {
  MeasurePlayback m;
  set(m);
  return m;
}

class ReadMarks : public testing::TestWithParam<MarksCase> {};

TEST_P(ReadMarks, TheMeasuresSayThis) {
  std::vector<std::string> bodies;
  for (std::size_t i = 0; i < GetParam().measures.size(); ++i) {
    // The first two parts of the body (before the note) and the rest after it.
    const std::string& body = GetParam().measures[i];
    // Only the first "|" splits a body. For "|" + Barline(...), before is empty, so the barline
    // follows the note.
    const std::size_t split = body.find("|");
    const std::string before = split == std::string::npos ? body : body.substr(0, split);
    const std::string after = split == std::string::npos ? "" : body.substr(split + 1);
    // Only the first measure gets the attributes; every later measure carries just its marks and a
    // note.
    bodies.push_back((i == 0 ? Attributes(1, "4", "4") : "") + before + Note(4) + after);
  }
  // The braces make all the bodies one part, one measure per body.
  const auto imported = fxhost::musicxml::ImportMusicXml(Partwise({bodies}), "marks.musicxml");
  ASSERT_TRUE(imported.ok()) << imported.error();
  EXPECT_EQ(imported->document->Playback().measures, GetParam().expected);
}

// A backward repeat without times reads as 2, and times="100000" is held down to kMaxRepeatTimes
// rather than kept.
const MarksCase kMarks[] = {
    {"NoMarks", {"", ""}, {{}, {}}},
    {"RepeatSignsWithAndWithoutTimes",
     {Barline("left", "<repeat direction=\"forward\"/>"),
      "|" + Barline("right", "<repeat direction=\"backward\"/>"),
      "|" + Barline("right", "<repeat direction=\"backward\" times=\"3\"/>"),
      "|" + Barline("right", "<repeat direction=\"backward\" times=\"100000\"/>")},
     {Marks([](auto& m) { m.repeatForward = true; }), Marks([](auto& m) { m.repeatTimes = 2; }),
      Marks([](auto& m) { m.repeatTimes = 3; }),
      Marks([](auto& m) { m.repeatTimes = fxhost::kMaxRepeatTimes; })}},
    {"EndingsWithSeveralNumbers",
     {Barline("left", "<ending number=\"1, 2\" type=\"start\"/>"),
      "|" + Barline("right", "<ending number=\"1, 2\" type=\"stop\"/>"),
      Barline("left", "<ending number=\"3\" type=\"start\"/>") + "|" +
          Barline("right", "<ending number=\"3\" type=\"discontinue\"/>")},
     {Marks([](auto& m) {
        // The number list "1, 2" starts one ending for both passes. The stop in the next measure
        // marks only the end and carries no numbers.
        m.ending = {1, 2};
      }),
      Marks([](auto& m) { m.endingEnds = true; }), Marks([](auto& m) {
        m.ending = {3};
        // A discontinue ending closes the ending just as a stop does.
        m.endingEnds = true;
      })}},
    {"JumpsAndTheirTargets",
     {Sound("segno=\"s1\""), "|" + Sound("tocoda=\"c\""), "|" + Sound("dalsegno=\"s1\""),
      "<direction><direction-type><coda/></direction-type><sound coda=\"c\"/></direction>",
      "|" + Sound("fine=\"yes\""), "|" + Sound("dacapo=\"yes\"")},
     {Marks([](auto& m) { m.segnos = {"s1"}; }), Marks([](auto& m) { m.toCoda = "c"; }),
      Marks([](auto& m) { m.dalSegno = "s1"; }), Marks([](auto& m) { m.codas = {"c"}; }),
      Marks([](auto& m) { m.fine = true; }), Marks([](auto& m) { m.daCapo = true; })}},
    // A segno written after a measure's last note marks the start of the next measure.
    {"ASegnoAtAMeasuresEndMarksTheNext", {"|" + Sound("segno=\"s\""), ""}, {{}, Marks([](auto& m) {
                                                                              m.segnos = {"s"};
                                                                            })}},
};

// The row names become the test names, so each must be unique and usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Files, ReadMarks, testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.name); });

// Two parts with the da capo in only the second part's measure 2: the mark still lands on measure
// 2 of the single playback list.
TEST(ReadMarks, JumpsOfEveryPartCountAtTheirMeasure) {
  const std::string first = Attributes(1, "4", "4") + Note(4);
  const auto imported = fxhost::musicxml::ImportMusicXml(
      Partwise({{first, Note(4)}, {first, Note(4) + Sound("dacapo=\"yes\"")}}), "parts.musicxml");
  ASSERT_TRUE(imported.ok()) << imported.error();
  ASSERT_EQ(imported->document->Playback().measures.size(), 2u);
  EXPECT_TRUE(imported->document->Playback().measures[1].daCapo);
}

TEST(ReadMarks, PrintedTempoMarksAreNamedAsPrinted) {
  const std::string hidden =
      "\n      <direction><direction-type><metronome print-object=\"no\"><beat-unit>quarter</beat-unit>"
      "<per-minute>90</per-minute></metronome></direction-type><sound tempo=\"90\"/></direction>";
  // Cuts the "\n      <direction>" opening off the Metronome fixture's text, so the words and the
  // metronome share one direction element.
  const std::string andante = "\n      <direction><direction-type><words>Andante</words></direction-type>" +
                              Metronome("quarter", 1, "44").substr(std::string("\n      <direction>").size());
  const auto imported = fxhost::musicxml::ImportMusicXml(
      Partwise(
          {{Attributes(1, "4", "4") + andante + Note(4), hidden + Note(4), Sound("tempo=\"70\"") + Note(4)}}),
      "printed.musicxml");
  ASSERT_TRUE(imported.ok()) << imported.error();
  const auto& printed = imported->document->Playback().printedTempos;
  // The hidden metronome and the bare sound print nothing.
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].measure, 1);
  EXPECT_EQ(printed[0].position, 0);
  EXPECT_EQ(printed[0].text, "Andante, quarter. = 44");
  // The printed mark and the tempo record read from the same direction carry the same real tempo.
  EXPECT_EQ(printed[0].realTempo, Records(*imported->document)[0].tempo);
}

}  // namespace
