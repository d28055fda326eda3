// Writing MusicXML back: the file as read with only its tempo changed, new
// records placed at their exact point of time, and reading the result back
// giving the same records.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/formats/musicxml/musicxml_score.h"
#include "fxhost/formats/musicxml/mxl_archive.h"
#include "fxhost/formats/musicxml/text_encoding.h"
#include "tests/fxhost/formats/musicxml/musicxml_fixtures.h"

namespace {

using fxhost::musicxml::ExportMusicXml;
using fxhost::musicxml::ImportedScore;
using fxhost::musicxml::ImportMusicXml;
using namespace musicxml_fixtures;

const std::string k44 = Attributes(4, "4", "4");

ImportedScore Import(const std::string& text) {
  auto score = ImportMusicXml(text, "t.musicxml");
  EXPECT_TRUE(score.ok()) << score.error();
  return std::move(score.value());
}

std::string Export(const ImportedScore& score, bool compressed = false) {
  const auto exported = ExportMusicXml(*score.source, *score.document, compressed);
  EXPECT_TRUE(exported.ok()) << exported.error();
  return exported.ok() ? exported->bytes : std::string();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

void Add(fxhost::Document& document, int measure, std::int32_t position, std::int32_t tempo) {
  document.InsertTempoRecord(static_cast<std::uint16_t>(measure), -1, EDTTempo{position, tempo, 1000});
}

TEST(MusicXmlExport, AnUnchangedScoreIsWrittenByteForByte) {
  const std::string text =
      Partwise({{k44 + SoundDirection("100") + Note(16), Metronome("half", 0, "60") + Note(16)}});
  EXPECT_EQ(Export(Import(text)), text);
  // UTF-16 stays UTF-16 in its byte order, with its mark.
  using fxhost::musicxml::TextEncoding;
  const std::string utf16 = fxhost::musicxml::EncodeText(text, {TextEncoding::Form::kUtf16BigEndian, true});
  EXPECT_EQ(Export(Import(utf16)), utf16);
  // An archive keeps its other entries; its root file is the same text.
  const auto archive = fxhost::musicxml::NewMxlArchive("inner/score.xml", text);
  ASSERT_TRUE(archive.ok());
  const auto root = fxhost::musicxml::ReadMxlRootFile(Export(Import(*archive), true));
  ASSERT_TRUE(root.ok()) << root.error();
  EXPECT_EQ(root->name, "inner/score.xml");
  EXPECT_EQ(root->bytes, text);
}

TEST(MusicXmlExport, ARemovedSoundTempoLosesOnlyItsAttribute) {
  const std::string text = Partwise({{k44 + SoundDirection("100") + Note(16)}});
  ImportedScore score = Import(text);
  score.document->ClearTempoRecords();
  const std::string exported = Export(score);
  EXPECT_EQ(exported, Replaced(text, " tempo=\"100\"", ""));
  EXPECT_TRUE(Records(*Import(exported).document).empty());
}

TEST(MusicXmlExport, ARemovedMetronomeMarkPlaysWhatIsNowInForce) {
  // Measure 2's mark q=80 has a sound tempo; without one it would still play.
  const std::string text =
      Partwise({{k44 + SoundDirection("100") + Note(16), Metronome("quarter", 0, "80", "80") + Note(16),
                 Metronome("quarter", 0, "70") + Note(16)}});
  ImportedScore score = Import(text);
  // q=70: floor(floor(70 * 4194304 / 60) * 16 / 1000) = floor(4893354 * 16 / 1000) = 78293.
  ASSERT_EQ(Records(*score.document), (std::vector<Record>{{1, 0, 111848}, {2, 0, 89478}, {3, 0, 78293}}));
  score.document->DeleteTempoRecord(3, 0);
  score.document->DeleteTempoRecord(2, 0);
  Add(*score.document, 3, 0, 134217);  // q=120 where the metronome mark of measure 3 stands
  const std::string exported = Export(score);
  // Measure 2 restates the q=100 in force; measure 3's mark takes the new record.
  std::string expected = Replaced(text, "<sound tempo=\"80\"/>", "<sound tempo=\"100\"/>");
  expected = Replaced(expected, "<per-minute>70</per-minute></metronome>\n        </direction-type>",
                      "<per-minute>70</per-minute></metronome>\n        </direction-type>\n        <sound "
                      "tempo=\"120\"/>");
  EXPECT_EQ(exported, expected);
  EXPECT_EQ(Records(*Import(exported).document),
            (std::vector<Record>{{1, 0, 111848}, {2, 0, 111848}, {3, 0, 134217}}));
}

struct PlacementCase {
  const char* name;
  std::string measures;          // the one measure's body
  std::vector<Record> written;   // new records
  std::string from, to;          // the one change expected in the text
  std::vector<Record> readBack;  // records read from the result
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, NewRecordsLandAtTheirPointOfTime) {
  const PlacementCase& c = GetParam();
  const std::string text = Partwise({{c.measures, Note(16)}});
  ImportedScore score = Import(text);
  for (const Record& r : c.written) Add(*score.document, r.measure, r.position, r.tempo);
  const std::string exported = Export(score);
  EXPECT_EQ(exported, Replaced(text, c.from, c.to));
  EXPECT_EQ(Records(*Import(exported).document), c.readBack);
}

// A record that no run notates: a direction that plays it under a hidden
// metronome mark, with fxhost's id (the elements written just before and
// after it to place it counted in it).
std::string Step(const std::string& id, const std::string& qpm) {
  return "<direction id=\"fxhost-tempo-" + id +
         "\"><direction-type><metronome print-object=\"no\"><beat-unit>quarter</beat-unit><per-minute>" +
         qpm + "</per-minute></metronome></direction-type><sound tempo=\"" + qpm + "\"/></direction>";
}

const std::string kQuarters = k44 + Note(4) + Note(4, "<rest/>") + Note(8);
const std::string kLastNoteEnd = "</pitch>\n        <duration>8</duration>\n      </note>";

const PlacementCase kPlacements[] = {
    // At a note's start: just before that note (quarter 2 starts at 1024 EDU).
    {"BeforeTheNote",
     kQuarters,
     {{1, 1024, 134217}},
     "\n      <note><rest/>",
     "\n      " + Step("1", "120") + "\n      <note><rest/>",
     {{1, 1024, 134217}}},
    // At the measure's start: after its attributes, before the first note.
    {"AfterAttributes",
     kQuarters,
     {{1, 0, 134217}},
     "</attributes>\n      <note>",
     "</attributes>\n      " + Step("1", "120") + "\n      <note>",
     {{1, 0, 134217}}},
    // Inside the half note (2048 to 4096): back from the measure's end (16
    // divisions) by 4 divisions to 3072 EDU.
    {"InsideANote",
     kQuarters,
     {{1, 3072, 134217}},
     kLastNoteEnd,
     kLastNoteEnd + "\n      <backup><duration>4</duration></backup>\n      " + Step("1-b1", "120"),
     {{1, 3072, 134217}}},
    // A sixteenth in at divisions 1 a quarter: the divisions are refined to 4 for the steps and restored.
    {"RefinedDivisions",
     Attributes(1, "4", "4") + Note(4),
     {{1, 256, 134217}, {1, 3328, 111848}},
     "</pitch>\n        <duration>4</duration>\n      </note>",
     "</pitch>\n        <duration>4</duration>\n      </note>\n      "
     "<attributes><divisions>4</divisions></attributes>"
     "\n      <backup><duration>15</duration></backup>\n      " +
         Step("1-b2", "120") + "\n      <forward><duration>12</duration></forward>\n      " +
         Step("2-b1-a1", "100") + "\n      <attributes><divisions>1</divisions></attributes>",
     {{1, 256, 134217}, {1, 3328, 111848}}},
    // Divisions of 0.00005 a quarter: a sixteenth in is 3.75 quarters back from the end, 3/16000
    // divisions, so they are refined by 16000 and 5 to 4; restored, they are written as read,
    // not as 5e-05, which no MusicXML reader takes for a decimal.
    {"RefinedTinyDivisions",
     "\n      <attributes><divisions>0.00005</divisions></attributes>" + Note(0.0002),
     {{1, 256, 134217}},
     "</pitch>\n        <duration>0.0002</duration>\n      </note>",
     "</pitch>\n        <duration>0.0002</duration>\n      </note>\n      "
     "<attributes><divisions>4</divisions></attributes>"
     "\n      <backup><duration>15</duration></backup>\n      " +
         Step("1-b2-a1", "120") + "\n      <attributes><divisions>0.00005</divisions></attributes>",
     {{1, 256, 134217}}},
    // Not between the notes of a chord: after the chord, where the next note starts.
    {"AfterAChord",
     k44 + Note(4) + Note(4, "<chord/>") + Note(12),
     {{1, 1024, 134217}},
     "<chord/>\n        <pitch><step>C</step><octave>4</octave></pitch>\n        <duration>4</duration>\n    "
     "  </note>",
     "<chord/>\n        <pitch><step>C</step><octave>4</octave></pitch>\n        <duration>4</duration>\n    "
     "  </note>"
     "\n      " +
         Step("1", "120"),
     {{1, 1024, 134217}}},
    // At a measure's end: the start of the next measure, where it reads back.
    {"MeasureEnd",
     kQuarters,
     {{1, 4096, 134217}},
     "<measure number=\"2\">",
     "<measure number=\"2\">\n      " + Step("1", "120"),
     {{2, 0, 134217}}},
    // After the score: the end of the last measure, which reads back as after the score.
    {"ScoreEnd",
     kQuarters,
     {{3, 0, 134217}},
     "</duration>\n      </note>\n    </measure>\n  </part>",
     "</duration>\n      </note>\n      " + Step("1", "120") + "\n    </measure>\n  </part>",
     {{3, 0, 134217}}},
};
INSTANTIATE_TEST_SUITE_P(MusicXml, PlacementTest, testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// A measure as long as its time signature says, in a part that has given no
// divisions yet: the step to the record needs some (reading back refuses a
// duration before any), and must not shorten the measure.
TEST(MusicXmlExport, AStepInAPartWithoutDivisionsGivesItsOwn) {
  const std::string text =
      Partwise({{"\n      <attributes><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"}});
  ImportedScore score = Import(text);
  Add(*score.document, 1, 1024, 134217);  // a quarter in: one division of 1 a quarter
  const std::string exported = Export(score);
  EXPECT_NE(exported.find("<attributes><divisions>1</divisions></attributes>"), std::string::npos)
      << exported;
  EXPECT_NE(exported.find("<forward><duration>1</duration></forward>"), std::string::npos) << exported;
  const ImportedScore back = Import(exported);
  EXPECT_EQ(Records(*back.document), (std::vector<Record>{{1, 1024, 134217}}));
  // The step ends at the measure's end: content that ended a quarter in would make it a quarter long.
  EXPECT_EQ(back.document->MeasureDuration(1), 4096);
  EXPECT_NE(exported.find("<forward><duration>3</duration></forward>"), std::string::npos) << exported;
}

// Measures of no length (no time signature, no timed notes): a record at
// the start of one stays in it, the last one included, and one at the start
// of the measure after it stays in that one.
TEST(MusicXmlExport, RecordsAtTheStartOfMeasuresOfNoLengthReadBackThere) {
  const std::string divisions = "\n      <attributes><divisions>4</divisions></attributes>";
  const std::string text = Partwise({{divisions + Note(16), "", Note(16), ""}});
  ImportedScore score = Import(text);
  ASSERT_EQ(score.document->MeasureDuration(2), 0);
  ASSERT_EQ(score.document->MeasureDuration(4), 0);
  const std::vector<Record> records{{2, 0, 100000}, {3, 0, 110000}, {4, 0, 120000}};
  for (const Record& r : records) Add(*score.document, r.measure, r.position, r.tempo);
  const std::string exported = Export(score);
  EXPECT_EQ(Records(*Import(exported).document), records) << exported;
  // A mark of the file's own at such a start reads as its measure's too.
  EXPECT_EQ(Records(*Import(Partwise({{divisions + Note(16), SoundDirection("100"), Note(16)}})).document),
            (std::vector<Record>{{2, 0, 111848}}));
}

TEST(MusicXmlExport, RecordsOutsideTheScoreAreLeftOutWithAWarning) {
  ImportedScore score = Import(Partwise({{k44 + Note(16)}}));
  Add(*score.document, 3, 0, 134217);      // two measures past a one-measure score
  Add(*score.document, 1, 0, 1000000000);  // far faster than any player plays
  Add(*score.document, 1, 0, -5);          // no tempo at all
  const auto exported = ExportMusicXml(*score.source, *score.document, false);
  ASSERT_TRUE(exported.ok());
  ASSERT_EQ(exported->warnings.size(), 3u);
  EXPECT_EQ(
      exported->warnings[0],
      "the tempo record of measure #1 at 0 EDU has no positive tempo (-5); MusicXML cannot say it, so it "
      "was not written");
  EXPECT_EQ(
      exported->warnings[1],
      "the tempo record of measure #3 at 0 EDU lies outside the score; MusicXML has no place for it, so it "
      "was not written");
  EXPECT_EQ(
      exported->warnings[2],
      "1 tempo record written lie outside the 5 to 999 quarters per minute that programs such as MuseScore "
      "play (the first: measure #1 at 0 EDU, 894069.672)");
  EXPECT_EQ(Records(*Import(exported->bytes).document), (std::vector<Record>{{1, 0, 1000000000}}));
}

}  // namespace
