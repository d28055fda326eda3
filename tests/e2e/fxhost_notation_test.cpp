// What fxhost writes into a MusicXML score for a run, as a musician opens it:
// one "accel." or "rit." and one metronome mark printed, every step hidden
// but played; the record fxhost says plays at a shared place is the one the
// written file plays (in fxhost and in MuseScore 3); and Remove of what one
// run wrote gives back the file as it was, byte for byte.
#include <glib.h>  // before smf.h, which includes it inside extern "C"
#include <smf.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "tests/support/fxhost_test.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using testsupport::CliRun;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using testsupport::HaveProgram;

// Six 4/4 measures of two half notes at q=80, with what measure 4 starts
// with; line ends as given.
std::string Score(const std::string& fourStartsWith = "", const std::string& eol = "\n") {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + eol + "<score-partwise version=\"4.0\">" +
                     eol +
                     "  <part-list><score-part id=\"P1\"><part-name>P</part-name></score-part></part-list>" +
                     eol + "  <part id=\"P1\">" + eol;
  for (int m = 1; m <= 6; ++m) {
    text += "    <measure number=\"" + std::to_string(m) + "\">" + eol;
    if (m == 1) {
      text +=
          "      <attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
          "<clef><sign>G</sign><line>2</line></clef></attributes>" +
          eol +
          "      <direction placement=\"above\"><direction-type><metronome><beat-unit>quarter</beat-unit>"
          "<per-minute>80</per-minute></metronome></direction-type><sound tempo=\"80\"/></direction>" +
          eol;
    }
    if (m == 4 && !fourStartsWith.empty()) text += "      " + fourStartsWith + eol;
    for (const char* step : {"C", "E"}) {
      text += std::string("      <note><pitch><step>") + step +
              "</step><octave>4</octave></pitch><duration>2</duration><type>half</type></note>" + eol;
    }
    text += "    </measure>" + eol;
  }
  return text + "  </part>" + eol + "</score-partwise>" + eol;
}

const char* const kAndante =
    "<direction placement=\"above\"><direction-type><words>Andante</words></direction-type><direction-type>"
    "<metronome><beat-unit>quarter</beat-unit><per-minute>44</per-minute></metronome></direction-type>"
    "<sound tempo=\"44\"/></direction>";

// What a reader that honours print-object="no" shows of fxhost's
// directions, in document order: words, and metronome marks as
// "unit[.]=count"; and how many directions fxhost wrote.
struct Printed {
  std::vector<std::string> words;
  std::vector<std::string> marks;
  int directions = 0;
  int withoutSound = 0;
};

Printed PrintedOf(const std::string& path) {
  Printed printed;
  pugi::xml_document document;
  EXPECT_TRUE(document.load_file(path.c_str())) << path;
  for (const pugi::xpath_node& found :
       document.select_nodes("//direction[starts-with(@id, 'fxhost-tempo-')]")) {
    const pugi::xml_node direction = found.node();
    ++printed.directions;
    if (!direction.child("sound").attribute("tempo")) ++printed.withoutSound;
    for (pugi::xml_node type : direction.children("direction-type")) {
      for (pugi::xml_node child : type.children()) {
        if (std::string(child.attribute("print-object").value()) == "no") continue;
        const std::string name = child.name();
        if (name == "words") printed.words.emplace_back(child.child_value());
        if (name == "metronome") {
          printed.marks.push_back(std::string(child.child_value("beat-unit")) +
                                  (child.child("beat-unit-dot") ? "." : "") + "=" +
                                  child.child_value("per-minute"));
        }
      }
    }
  }
  return printed;
}

// A score document's tempo records in document order: measure, position, tempo.
std::vector<std::vector<long>> Records(const json& score) {
  std::vector<std::vector<long>> records;
  for (const json& r : score["tempo"]) records.push_back({r["measure"], r["position"], r["tempo"]});
  return records;
}

// Quarters per minute of a real tempo, as the host counts it.
double Qpm(long realTempo) { return static_cast<double>(realTempo) * 60000.0 / (16.0 * 4194304.0); }

// The record that plays at a place: the last one there.
std::optional<long> PlayingAt(const json& score, int measure, int position) {
  std::optional<long> tempo;
  for (const json& r : score["tempo"]) {
    if (r["measure"] == measure && r["position"] == position) tempo = r["tempo"].get<long>();
  }
  return tempo;
}

struct SmfDeleter {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};
using Smf = std::unique_ptr<smf_t, SmfDeleter>;

// Quarters per minute in force at a quarter of a MIDI file's time line.
std::optional<double> MidiQpmAt(smf_t* smf, double quarter) {
  std::optional<double> qpm;
  for (int i = 0;; ++i) {
    const smf_tempo_t* tempo = smf_get_tempo_by_number(smf, i);
    if (tempo == nullptr) break;
    if (static_cast<double>(tempo->time_pulses) / smf->ppqn > quarter + 1e-6) break;
    qpm = 60e6 / tempo->microseconds_per_quarter_note;
  }
  return qpm;
}

class FxhostNotation : public testsupport::FxhostTest {
 protected:
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  json Shown(const std::string& path) {
    const CliRun shown = Fxhost("show --score " + path + " --format json");
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    return shown.exit_code == 0 ? json::parse(shown.out) : json();
  }
  void ExpectValid(const std::string& path) {
    if (!HaveProgram("xmllint")) {
      ADD_FAILURE() << "xmllint is not installed (Debian's libxml2-utils; ./dev.sh test installs it)";
      return;
    }
    const std::string schema = ZIRUDID_MUSICXML_SCHEMA_DIR;
    const CliRun valid =
        Run("XML_CATALOG_FILES=" + schema + "/catalog.xml xmllint --nonet --noout --schema " + schema +
            "/musicxml.xsd " + path);
    EXPECT_EQ(valid.exit_code, 0) << valid.err;
  }
  // Where two records share measure 4's start: the one fxhost says plays is
  // the one fxhost reads back last there, the one its MIDI plays, and the
  // one MuseScore 3 plays from the written file.
  void ExpectPlaysAtMeasureFour(const std::string& written, const std::string& ourMidi, double qpm) {
    const std::optional<long> playing = PlayingAt(Shown(written), 4, 0);
    ASSERT_TRUE(playing.has_value());
    EXPECT_NEAR(Qpm(*playing), qpm, 0.01);
    const Smf ours(smf_load(ourMidi.c_str()));
    ASSERT_TRUE(ours);
    EXPECT_NEAR(MidiQpmAt(ours.get(), 12).value_or(0), qpm, qpm * 0.0005);
    if (!HaveProgram("mscore3"))
      GTEST_SKIP() << "MuseScore 3 (mscore3) is not installed; ./dev.sh test installs it";
    const Smf theirs(smf_load(MuseScoreMidi(written).c_str()));
    ASSERT_TRUE(theirs);
    EXPECT_NEAR(MidiQpmAt(theirs.get(), 12).value_or(0), qpm, qpm * 0.0005);
  }
};

// ---- what is printed -----------------------------------------------------------

struct NotationCase {
  const char* name;
  const char* options;             // for fxhost run
  std::vector<std::string> words;  // printed, in document order
  std::vector<std::string> marks;  // printed metronome marks
  // Directions beside a mark of the file's own that the run's record equals
  // (the record itself is not new, so not counted as written).
  int besideMarks = 0;
};

class NotationTable : public FxhostNotation, public testing::WithParamInterface<NotationCase> {};

TEST_P(NotationTable, OneWordAndOneMarkArePrintedAndEveryStepPlays) {
  const NotationCase& c = GetParam();
  const std::string score = Write("score.musicxml", Score());
  const std::string out = In("out.musicxml");
  const CliRun run = Fxhost("run --score " + score + " " + c.options + " --format json --out " + out);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const json after = json::parse(run.out);

  const Printed printed = PrintedOf(out);
  EXPECT_EQ(printed.words, c.words);
  EXPECT_EQ(printed.marks, c.marks);
  // Every record the run wrote is a direction of fxhost's that plays it.
  EXPECT_TRUE(Has(run.err, "wrote " + std::to_string(printed.directions - c.besideMarks) + " tempo records"))
      << run.err;
  EXPECT_EQ(printed.withoutSound, 0);
  ExpectValid(out);
  // Read back, the file holds the run's records, in the same order.
  EXPECT_EQ(Records(Shown(out)), Records(after));
}

const NotationCase kNotations[] = {
    {"AccelerandoThenTheStopTempo",
     "--select 2-3 --start q=80 --stop q=120 --after next",
     {"accel."},
     {"quarter=120"}},
    {"RitardandoThenTheStopTempo",
     "--select 2-3 --start q=80 --stop q=50 --after next",
     {"rit."},
     {"quarter=50"}},
    {"StopTempoOnTheLastUnit",
     "--select 2-3 --start q=80 --stop q=100 --after last",
     {"accel."},
     {"quarter=100"}},
    {"ReturnIsATempo",
     "--select 2-3 --start h=40 --stop h=30 --after return",
     {"rit.", "a tempo"},
     {"half=40"}},
    {"DottedBeat", "--select 2-3 --start q.=60 --stop q.=70 --after next", {"accel."}, {"quarter.=70"}},
    // The region starts on the score's mark, which Remove takes away: the mark
    // plays the new start tempo, and the word is printed all the same.
    {"RegionOverAnEarlierMark",
     "--select 1-3 --start q=70 --stop q=120 --after next",
     {"accel."},
     {"quarter=120"}},
    // The run opens at the very tempo of the score's own mark there, which
    // stays as it is; the word is printed beside it all the same.
    {"RegionOpensOnAMarkOfItsStartTempo",
     "--select 1-3 --start q=80 --stop q=120 --after next",
     {"accel."},
     {"quarter=120"},
     1},
    // Worked in the dialog itself: the mark counts in the beat chosen there,
    // and what follows the region is what its buttons say.
    {"DialogBeatAndNext",
     "--select 2-3 --dialog \"click 6; type 10 40; click 15; type 19 60; click 22; click 1\"",
     {"accel."},
     {"half=60"}},
    {"DialogDottedBeatAndReturn",
     "--select 2-3 --dialog \"click 5; set 8 on; type 10 60; click 14; set 17 on; type 19 40; click 23; "
     "click 1\"",
     {"rit.", "a tempo"},
     {"quarter.=60"}},
    // The stop tempo would hold after the score's last measure, where
    // nothing plays: no mark is printed at its end.
    {"NoMarkAfterTheScoresEnd", "--select 5-6 --start q=80 --stop q=120 --after next", {"accel."}, {}},
    {"NoATempoAfterTheScoresEnd", "--select 5-6 --start q=80 --stop q=60 --after return", {"rit."}, {}},
    {"HiddenPrintsNothing", "--select 2-3 --start q=80 --stop q=120 --after next --notation hidden", {}, {}},
};
INSTANTIATE_TEST_SUITE_P(Runs, NotationTable, testing::ValuesIn(kNotations),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what plays where two records meet ---------------------------------------------

TEST_F(FxhostNotation, ASecondRunOverTheRegionEndsWithItsOwnStopTempoInForce) {
  const std::string score = Write("score.musicxml", Score());
  const std::string first = In("first.musicxml"), second = In("second.musicxml"), midi = In("second.mid");
  ASSERT_EQ(
      Fxhost("run --score " + score + " --select 2-3 --start q=80 --stop q=120 --after next --out " + first)
          .exit_code,
      0);
  const CliRun run =
      Fxhost("run --score " + first + " --select 2-3 --start q=80 --stop q=130 --after next --out " + second +
             " --midi " + midi);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // One word and one mark: the first run's mark, overridden, is hidden.
  const Printed printed = PrintedOf(second);
  EXPECT_EQ(printed.words, std::vector<std::string>{"accel."});
  EXPECT_EQ(printed.marks, std::vector<std::string>{"quarter=130"});
  ExpectValid(second);
  ExpectPlaysAtMeasureFour(second, midi, 130);
}

TEST_F(FxhostNotation, ANewRecordOnAMarkJustAfterTheRegionPlaysAsFxhostSays) {
  const std::string score = Write("score.musicxml", Score(kAndante));
  const std::string out = In("out.musicxml"), midi = In("out.mid");
  const CliRun run =
      Fxhost("run --score " + score + " --select 2-3 --start q=80 --stop q=90 --after next --out " + out +
             " --midi " + midi);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "Andante")) << run.err;  // the warning names the mark it shadows
  ExpectValid(out);
  ExpectPlaysAtMeasureFour(out, midi, 90);
}

// ---- Remove gives back the original ------------------------------------------------

struct RestoreCase {
  const char* name;
  std::string text;    // a score; empty: corpus
  const char* corpus;  // a file of the corpus
};

class RemoveTable : public FxhostNotation, public testing::WithParamInterface<RestoreCase> {};

TEST_P(RemoveTable, RemovingWhatOneRunWroteGivesBackTheFileByteForByte) {
  const RestoreCase& c = GetParam();
  std::string score;
  if (c.text.empty()) {
    score = std::string(ZIRUDID_CORPUS_DIR) + "/musicxml/" + c.corpus;
    if (!fs::exists(score)) GTEST_SKIP() << score << " is not there";
  } else {
    score = Write("score.musicxml", c.text);
  }
  const std::string out = In("out.musicxml"), back = In("back.musicxml");
  // An accelerando over measures 2 and 3, its stop tempo at the start of 4.
  const CliRun run = Fxhost("run --score '" + score +
                            "' --select '#2-#3' --start q=80 --stop q=120 --after next --out " + out);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_NE(Read(out), Read(score));
  const CliRun removed = Fxhost("run --score " + out + " --select '#2-#4' --remove --out " + back);
  ASSERT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_TRUE(Read(back) == Read(score)) << "not the original bytes: " << back;
}

// The small score with measure 4, where the run's stop tempo goes, written
// empty as given (a whole-measure rest of a part, as some programs write it).
std::string EmptyMeasureFour(const std::string& empty) {
  std::string text = Score();
  const std::size_t from = text.find("<measure number=\"4\">");
  const std::string close = "</measure>";
  const std::size_t to = text.find(close, from) + close.size();
  return text.replace(from, to - from, empty);
}

const RestoreCase kRestores[] = {
    {"SmallScore", Score(), nullptr},
    {"MeasureWrittenEmpty", EmptyMeasureFour("<measure number=\"4\"/>"), nullptr},
    {"MeasureWrittenEmptyWithABlank", EmptyMeasureFour("<measure number=\"4\" />"), nullptr},
    {"CrlfLineEnds", Score("", "\r\n"), nullptr},
    {"NoLineBreaks", Score("", ""), nullptr},
    {"StringQuartet", "", "Mozart_String_Quartet_in_G_K._387_1st_Mvmnt_excerpt.musicxml"},
    {"PianoRag", "", "ScottJoplin_The_Entertainer.xml"},
};
INSTANTIATE_TEST_SUITE_P(Scores, RemoveTable, testing::ValuesIn(kRestores),
                         [](const auto& info) { return std::string(info.param.name); });

// Removing one run of two leaves the other's notation as that run wrote it.
TEST_F(FxhostNotation, RemovingTheSecondRunLeavesTheFirstAsItWasWritten) {
  const std::string score = Write("score.musicxml", Score());
  const std::string first = In("first.musicxml"), second = In("second.musicxml"), back = In("back.musicxml");
  ASSERT_EQ(
      Fxhost("run --score " + score + " --select 2 --start q=80 --stop q=100 --after last --out " + first)
          .exit_code,
      0);
  ASSERT_EQ(
      Fxhost("run --score " + first + " --select 5 --start q=100 --stop q=60 --after last --out " + second)
          .exit_code,
      0);
  const Printed both = PrintedOf(second);
  EXPECT_EQ(both.words, (std::vector<std::string>{"accel.", "rit."}));
  const CliRun removed = Fxhost("run --score " + second + " --select 5 --remove --out " + back);
  ASSERT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_TRUE(Read(back) == Read(first)) << "not the first run's bytes: " << back;
}

}  // namespace
