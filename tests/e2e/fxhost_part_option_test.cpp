// fxhost run --part: the written MusicXML score holds the run's tempo records
// in the part asked for (by id, number or name), validates against the
// MusicXML 4.0 schema, reads back with the same records and, where MuseScore 3
// is installed, plays the same tempo changes there; a part that is not there,
// a name two parts share and a score without parts are refused before the
// dialog opens, with nothing written.
#include <glib.h>  // before smf.h, which includes it inside extern "C"
#include <smf.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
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

// Builds the measures of one part, numbered from 1 in the order of bodies; attributes go only into
// measure 1, so with three bodies measures 2 and 3 open straight with their notes.
std::string Measures(const std::string& attributes, const std::vector<std::string>& bodies) {
  std::string text;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    text += "<measure number=\"" + std::to_string(i + 1) + "\">\n" + (i == 0 ? attributes : "") + bodies[i] +
            "</measure>\n";
  }
  return text;
}

// The <staff> element is written after <type> and only when a staff is given, so the single-staff
// parts carry none.
std::string Note(const std::string& step, int octave, int duration, const std::string& type,
                 const std::string& staff = "") {
  return "<note><pitch><step>" + step + "</step><octave>" + std::to_string(octave) +
         "</octave></pitch><duration>" + std::to_string(duration) + "</duration><type>" + type + "</type>" +
         (staff.empty() ? "" : "<staff>" + staff + "</staff>") + "</note>\n";
}

// A rest is a note with <rest/> in place of a pitch, so it takes up its duration without sounding.
std::string Rest(int duration, const std::string& type) {
  return "<note><rest/><duration>" + std::to_string(duration) + "</duration><type>" + type +
         "</type></note>\n";
}

// An art song's opening: the voice rests through the piano's introduction;
// the piano counts 2 divisions a quarter on two staves; two violins share a
// name. The only tempo mark, q=100, stands over the voice.
std::string SongText() {
  const std::string time = "<time><beats>4</beats><beat-type>4</beat-type></time>";
  // The voice counts 1 division a quarter, so each rest of 4 fills a 4/4 measure; its metronome
  // direction follows the attributes in measure 1 and is the score's one <sound tempo>.
  const std::string voice = Measures(
      "<attributes><divisions>1</divisions>" + time +
          "<clef><sign>G</sign><line>2</line></clef></attributes>\n"
          "<direction placement=\"above\"><direction-type><metronome><beat-unit>quarter</beat-unit>"
          "<per-minute>100</per-minute></metronome></direction-type><sound tempo=\"100\"/></direction>\n",
      {Rest(4, "whole"), Rest(4, "whole"), Note("C", 5, 4, "whole")});
  // The piano counts 2 divisions a quarter: in measure 1, staff 1 holds 2 + 2 + 4 = 8 divisions,
  // then <backup> of 8 goes back to the measure's start so staff 2 fills the same 8 with its whole
  // note.
  const std::string piano = Measures(
      "<attributes><divisions>2</divisions>" + time +
          "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef><clef "
          "number=\"2\"><sign>F</sign>"
          "<line>4</line></clef></attributes>\n",
      {Note("E", 4, 2, "quarter", "1") + Note("G", 4, 2, "quarter", "1") + Note("C", 5, 4, "half", "1") +
           "<backup><duration>8</duration></backup>\n" + Note("C", 3, 8, "whole", "2"),
       Note("D", 4, 8, "whole", "1") + "<backup><duration>8</duration></backup>\n" +
           Note("G", 2, 8, "whole", "2"),
       Note("E", 4, 8, "whole", "1") + "<backup><duration>8</duration></backup>\n" +
           Note("C", 3, 8, "whole", "2")});
  // One string serves both P3 and P4, so the two violin parts are identical, not only in name.
  const std::string violin =
      Measures("<attributes><divisions>1</divisions>" + time +
                   "<clef><sign>G</sign><line>2</line></clef></attributes>\n",
               {Note("G", 4, 4, "whole"), Note("A", 4, 4, "whole"), Note("G", 4, 4, "whole")});
  // P3 and P4 are both named "Violin", which the refusal of a shared name relies on; the part
  // order here is the order SoundsByPart counts in.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\">\n<part-list>\n"
         "<score-part id=\"P1\"><part-name>Voice</part-name></score-part>\n"
         "<score-part id=\"P2\"><part-name>Piano</part-name></score-part>\n"
         "<score-part id=\"P3\"><part-name>Violin</part-name></score-part>\n"
         "<score-part id=\"P4\"><part-name>Violin</part-name></score-part>\n</part-list>\n"
         "<part id=\"P1\">\n" +
         voice + "</part>\n<part id=\"P2\">\n" + piano + "</part>\n<part id=\"P3\">\n" + violin +
         "</part>\n<part id=\"P4\">\n" + violin + "</part>\n</score-partwise>\n";
}

// The <sound tempo> elements of each part, in score order.
std::vector<std::size_t> SoundsByPart(const std::string& path) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_file(path.c_str())) << path;
  std::vector<std::size_t> counts;
  // Only direct <part> children of the root are counted, and within each part every <sound>
  // carrying a tempo attribute at any depth; for the song as written this gives {1, 0, 0, 0}.
  for (pugi::xml_node part : document.document_element().children("part"))
    counts.push_back(part.select_nodes(".//sound[@tempo]").size());
  return counts;
}

class FxhostPart : public testsupport::FxhostTest {
 protected:
  // The base fixture's setup runs first, and only then is the song written with Write, so every
  // test of the fixture starts from the same file in song_.
  void SetUp() override {
    FxhostTest::SetUp();
    song_ = Write("song.musicxml", SongText());
  }

  std::string song_;
};

// An accelerando over the introduction's second measure, to q=120 from the third.
const std::string kAccelerando = " --select 2 --start q=100 --stop q=120 --after next";

// ---- the part chosen ------------------------------------------------------------

struct Chosen {
  const char* name;
  const char* part;      // --part; empty: not given
  std::size_t number;    // the part that receives the records, from 1
  bool session = false;  // given as a line of a session file
};
// Lets gtest name a failing case by its name field instead of dumping the struct's bytes.
void PrintTo(const Chosen& c, std::ostream* out) { *out << c.name; }

class PartChosen : public FxhostPart, public testing::WithParamInterface<Chosen> {};

TEST_P(PartChosen, RecordsSitInThatPartValidateAndReadBack) {
  const Chosen& c = GetParam();
  const std::string out = In("out.musicxml");
  // --part is added only when the case gives one, quoted for the shell; the empty case checks that
  // the records then go to part 1.
  const std::string options = "--score " + song_ + kAccelerando + " --format json --out " + out +
                              (*c.part != '\0' ? std::string(" --part '") + c.part + "'" : std::string());
  // In a session the same options stand as one line of a session file, so both ways of running
  // must place the records alike.
  const CliRun run =
      c.session ? Fxhost("session " + Write("session.txt", options + "\n")) : Fxhost("run " + options);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The document after the run, as JSON (after the session's "== line" header).
  const json after = json::parse(run.out.substr(run.out.find('{')));
  const std::size_t written = after["tempo"].size() - 1;  // all but the q=100 read from the file
  ASSERT_GT(written, 1u);

  // Only the chosen part gains the written records: for ByNumber (part 3) the counts go from {1,
  // 0, 0, 0} to {1, 0, written, 0}, and by default to {1 + written, 0, 0, 0}.
  const std::vector<std::size_t> before = SoundsByPart(song_);
  const std::vector<std::size_t> now = SoundsByPart(out);
  ASSERT_EQ(now.size(), before.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(now[i], before[i] + (i + 1 == c.number ? written : 0)) << "part " << i + 1;
  }

  // A missing xmllint is a failure rather than a skip, so validation cannot silently drop out of
  // the test.
  if (testsupport::RunProgram("command -v xmllint >/dev/null 2>&1").exit_code != 0) {
    ADD_FAILURE() << "xmllint is not installed (Debian's libxml2-utils; ./dev.sh test installs it)";
  } else {
    const std::string schema = ZIRUDID_MUSICXML_SCHEMA_DIR;
    const CliRun valid =
        Run("XML_CATALOG_FILES=" + schema + "/catalog.xml xmllint --nonet --noout --schema " + schema +
            "/musicxml.xsd " + out);
    EXPECT_EQ(valid.exit_code, 0) << valid.err;
  }

  const CliRun shown = Fxhost("show --score " + out + " --format json");
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const json back = json::parse(shown.out);
  // The records must come back equal and in the same order, not only as a set.
  EXPECT_EQ(back["tempo"], after["tempo"]);
  EXPECT_EQ(back["measures"], after["measures"]);
}

const Chosen kChosen[] = {
    {"TheTopPartByDefault", "", 1},  {"ById", "P2", 2},    {"ByName", "Piano", 2},
    {"ByNameInAnyCase", "piano", 2}, {"ByNumber", "3", 3}, {"InASession", "Piano", 2, true},
};

INSTANTIATE_TEST_SUITE_P(Part, PartChosen, testing::ValuesIn(kChosen),
                         [](const auto& info) { return std::string(info.param.name); });

// Remove reads the records of the second part as the score's own and takes
// them out there, leaving the tempo as it was before the run.
TEST_F(FxhostPart, RemoveTakesARunInTheSecondPartBackOut) {
  const std::string accel = In("accel.musicxml"), plain = In("plain.musicxml");
  const CliRun run = Fxhost("run --score " + song_ + kAccelerando + " --part P2 --out " + accel);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Index 1 is the second part, P2; more than one <sound tempo> there shows the run's records
  // landed in it.
  ASSERT_GT(SoundsByPart(accel)[1], 1u);
  // The selection takes in measure 2, which holds the accelerando, and measure 3, where its stop
  // tempo stands.
  const CliRun removed = Fxhost("run --score " + accel + " --select 2-3 --remove --out " + plain);
  ASSERT_EQ(removed.exit_code, 0) << removed.err;
  // After Remove each part has as many tempo sounds as the original, {1, 0, 0, 0}, so nothing was
  // left behind in P2 and nothing taken from P1.
  EXPECT_EQ(SoundsByPart(plain), SoundsByPart(song_));
  const CliRun original = Fxhost("show --score " + song_ + " --format json");
  const CliRun back = Fxhost("show --score " + plain + " --format json");
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(json::parse(back.out)["tempo"], json::parse(original.out)["tempo"]);
}

// ---- refused --------------------------------------------------------------------

enum class ScoreKind { kSong, kJson, kDemo };

struct Refused {
  const char* name;
  ScoreKind score;
  const char* part;
  // Matched as a substring of the error line, so a case may give only the start of a long message.
  const char* says;  // in the one line of the refusal
};
void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class PartRefused : public FxhostPart, public testing::WithParamInterface<Refused> {};

TEST_P(PartRefused, BeforeTheDialogOpensAndWritesNothing) {
  const Refused& c = GetParam();
  std::string score;
  // The demo case adds no --score at all, so fxhost runs its demo; the JSON case first turns the
  // song into a JSON score through show.
  if (c.score == ScoreKind::kSong) score = " --score " + song_;
  if (c.score == ScoreKind::kJson) {
    const CliRun json = Fxhost("show --score " + song_ + " --format json");
    ASSERT_EQ(json.exit_code, 0) << json.err;
    score = " --score " + Write("song.json", json.out);
  }
  const std::string out = In(c.score == ScoreKind::kSong ? "out.musicxml" : "out.json");
  const CliRun run = Fxhost("run" + score + kAccelerando + " --part '" + c.part + "' --out " + out +
                            " --midi " + In("out.mid"));
  EXPECT_EQ(run.exit_code, 2);
  // rfind from position 0 returns 0 only when the error starts with the prefix "fxhost: --part
  // <part>: ".
  EXPECT_EQ(run.err.rfind(std::string("fxhost: --part ") + c.part + ": ", 0), 0u) << run.err;
  EXPECT_TRUE(Has(run.err, c.says)) << run.err;
  // Exactly one newline means the refusal is a single line with nothing else written to stderr.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // Without the plug-in's line in the output, the refusal came before the dialog was opened.
  EXPECT_FALSE(Has(run.out, "Invoked the plug-in")) << run.out;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(In("out.mid")));
}

// "5" is one past the song's four parts, so a number out of range is refused like an unknown id,
// with the same listing of parts.
const Refused kRefused[] = {
    {"AnUnknownId", ScoreKind::kSong, "P9",
     "no part has the id, number or name \"P9\"; the score's 4 parts are 1 P1 \"Voice\", 2 P2 \"Piano\", 3 "
     "P3 "
     "\"Violin\", 4 P4 \"Violin\""},
    {"ANumberPastTheLast", ScoreKind::kSong, "5",
     "no part has the id, number or name \"5\"; the score's 4 parts"},
    {"ANameTwoPartsShare", ScoreKind::kSong, "Violin",
     "2 parts are named \"Violin\": 3 P3 \"Violin\", 4 P4 \"Violin\"; give the id or the number"},
    {"AJsonScore", ScoreKind::kJson, "1", "song.json is not MusicXML and has no parts"},
    {"TheDemoScore", ScoreKind::kDemo, "P1", "the demo score is not MusicXML and has no parts"},
};

INSTANTIATE_TEST_SUITE_P(Part, PartRefused, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- played ---------------------------------------------------------------------

struct SmfDeleter {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};
using Smf = std::unique_ptr<smf_t, SmfDeleter>;

// Each tempo change of a MIDI file as (milliseconds, microseconds a quarter),
// a change to the tempo already in force left out.
std::vector<std::pair<long, int>> Changes(const std::string& path) {
  const Smf smf(smf_load(path.c_str()));
  EXPECT_TRUE(smf) << path;
  std::vector<std::pair<long, int>> changes;
  if (!smf) return changes;
  for (int i = 0;; ++i) {
    const smf_tempo_t* tempo = smf_get_tempo_by_number(smf.get(), i);
    if (tempo == nullptr) break;
    const int microseconds = tempo->microseconds_per_quarter_note;
    // A change within 0.05% of the last change kept is dropped, so repeats of one tempo do not
    // make two files' counts differ: 600001 after 600000 differs by 1, under 300, and is left out.
    if (!changes.empty() && std::abs(changes.back().second - microseconds) <= microseconds * 0.0005) continue;
    // The time is taken in seconds as libsmf computes it from the file's own tempo map and rounded
    // to whole milliseconds, so files of different tick resolutions compare on one scale.
    changes.emplace_back(std::lround(tempo->time_seconds * 1000), microseconds);
  }
  return changes;
}

TEST_F(FxhostPart, MuseScorePlaysTheRecordsOfTheSecondPartAsFxhostDoes) {
  const std::string out = In("out.musicxml"), ours = In("ours.mid");
  const CliRun run =
      Fxhost("run --score " + song_ + kAccelerando + " --part Piano --out " + out + " --midi " + ours);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The rest of the test needs MuseScore; without it the test skips after fxhost's own run has
  // been checked.
  if (testsupport::RunProgram("command -v mscore3 >/dev/null 2>&1").exit_code != 0)
    GTEST_SKIP() << "MuseScore 3 (mscore3) is not installed; ./dev.sh test installs it";
  fs::create_directories(dir_ / "config/MuseScore");
  fs::create_directories(dir_ / "runtime");
  // The runtime folder is made private to the owner, as Qt expects of XDG_RUNTIME_DIR, and with
  // the config folder it keeps MuseScore away from the user's own settings.
  fs::permissions(dir_ / "runtime", fs::perms::owner_all);
  const std::string theirs = In("musescore.mid");
  // Qt's offscreen platform lets MuseScore export without a display, and timeout stops a hung
  // export after 120 seconds.
  const CliRun musescore = Run("XDG_CONFIG_HOME=" + In("config") + " XDG_RUNTIME_DIR=" + In("runtime") +
                               " QT_QPA_PLATFORM=offscreen timeout 120 mscore3 -o " + theirs + " " + out);
  ASSERT_EQ(musescore.exit_code, 0) << musescore.err;
  const auto a = Changes(ours), b = Changes(theirs);
  // More than two changes means the start tempo, at least one step and the stop tempo all reached
  // the MIDI file.
  ASSERT_GT(a.size(), 2u);
  // With equal counts the changes are paired in order and each pair must agree within 1 ms and
  // 0.05% of our tempo.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].first, b[i].first, 1) << "change " << i;
    EXPECT_NEAR(a[i].second, b[i].second, a[i].second * 0.0005) << "change " << i;
  }
}

}  // namespace
