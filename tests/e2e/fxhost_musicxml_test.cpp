// fxhost on real scores, as a user runs it: MusicXML in, an accelerando by
// the plug-in, MusicXML and a MIDI tempo map out. The exports are checked
// against the MusicXML 4.0 schema (xmllint), read back by fxhost, and played
// by another program (MuseScore 3), whose tempo map must be the one written.
#include <glib.h>  // before smf.h, which includes it inside extern "C"
#include <smf.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/corpus_files.h"
#include "tests/support/fxhost_test.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testsupport::CliRun;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using testsupport::HaveProgram;

using FxhostMusicXml = testsupport::FxhostTest;

// ---- tempo maps ----------------------------------------------------------

struct SmfDeleter {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};

// A MIDI file's tempo changes: (position in quarters, microseconds a quarter).
std::vector<std::pair<double, int>> TempoMap(const std::string& path) {
  std::unique_ptr<smf_t, SmfDeleter> smf(smf_load(path.c_str()));
  std::vector<std::pair<double, int>> map;
  if (!smf) return map;
  for (int i = 0;; ++i) {
    const smf_tempo_t* tempo = smf_get_tempo_by_number(smf.get(), i);
    if (tempo == nullptr) break;
    map.emplace_back(static_cast<double>(tempo->time_pulses) / smf->ppqn,
                     tempo->microseconds_per_quarter_note);
  }
  return map;
}

int InForce(const std::vector<std::pair<double, int>>& map, double quarter) {
  int microseconds = 500000;  // a MIDI file's tempo before its first change
  for (const auto& [at, us] : map) {
    if (at > quarter + 1e-9) break;
    microseconds = us;
  }
  return microseconds;
}

// Each tempo change of one map inside the score is the tempo in force at that
// place in the other, within 0.05% (the other rounded it to its own ticks).
// MuseScore counts 480 ticks a quarter: the tempo that an ending gives back
// one of its ticks before the ending's end lands within one of our ticks
// (1024 a quarter) of ours, so the other map may change one of our ticks later.
void ExpectSameTempo(const std::vector<std::pair<double, int>>& a,
                     const std::vector<std::pair<double, int>>& b, double scoreQuarters,
                     const std::string& what) {
  for (const auto& [at, us] : a) {
    if (at >= scoreQuarters) continue;
    const int other = InForce(b, at);
    if (std::abs(other - us) <= us * 0.0005) continue;
    EXPECT_NEAR(InForce(b, at + 1.0 / 1024), us, us * 0.0005) << what << " at quarter " << at;
  }
}

// ---- the corpus ----------------------------------------------------------

class CorpusRun : public FxhostMusicXml, public testing::WithParamInterface<const char*> {};

std::map<int, std::vector<std::pair<int, int>>> RecordsByMeasure(const json& score) {
  std::map<int, std::vector<std::pair<int, int>>> records;
  for (const json& r : score["tempo"]) records[r["measure"]].emplace_back(r["position"], r["tempo"]);
  for (auto& [measure, list] : records) std::sort(list.begin(), list.end());
  return records;
}

TEST_P(CorpusRun, AnAccelerandoExportsMusicXmlThatReadsBackValidatesAndPlaysAsWritten) {
  CORPUS_FILE_OR_SKIP(path, GetParam());
  const std::string out = In("accel.musicxml"), midi = In("accel.mid");
  // The whole score, quarter 60 up to quarter 120, the stop tempo holding after it.
  const auto run =
      Fxhost("run --score '" + path + "' --start q=60 --stop q=120 --after next --format json --out " + out +
             " --midi " + midi);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_TRUE(Has(run.err, "Score written to " + out)) << run.err;
  const json after = json::parse(run.out);

  // Read back: the same measures and records (within a measure, in position order).
  const auto shown = Fxhost("show --format json --score " + out);
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const json again = json::parse(shown.out);
  EXPECT_EQ(again["measures"], after["measures"]);
  EXPECT_EQ(RecordsByMeasure(again), RecordsByMeasure(after));

  // Played with repeats, the tempo maps run as long as the MIDI file.
  std::unique_ptr<smf_t, SmfDeleter> ourFile(smf_load(midi.c_str()));
  ASSERT_TRUE(ourFile);
  const double quarters = static_cast<double>(smf_get_length_pulses(ourFile.get())) / ourFile->ppqn;

  // The MIDI tempo map holds the records at their EDU (1024 ticks a quarter).
  const auto ours = TempoMap(midi);
  ASSERT_FALSE(ours.empty());
  EXPECT_NEAR(ours.front().second, 1000013, 1);  // q=60: 1024 * 65536 * 1000 / 67108, rounded

  if (!HaveProgram("xmllint")) {
    ADD_FAILURE() << "xmllint is not installed (Debian's libxml2-utils; ./dev.sh test installs it)";
  } else {
    const std::string schema = ZIRUDID_MUSICXML_SCHEMA_DIR;
    const auto valid = Run("XML_CATALOG_FILES=" + schema + "/catalog.xml xmllint --nonet --noout --schema " +
                           schema + "/musicxml.xsd " + out);
    EXPECT_EQ(valid.exit_code, 0) << valid.err;
  }

  if (!HaveProgram("mscore3"))
    GTEST_SKIP() << "MuseScore 3 (mscore3) is not installed; ./dev.sh test installs it";
  // MuseScore with its own settings in a private folder.
  fs::create_directories(dir_ / "config/MuseScore");
  fs::create_directories(dir_ / "runtime");
  fs::permissions(dir_ / "runtime", fs::perms::owner_all);
  std::ofstream(dir_ / "config/MuseScore/MuseScore3.ini") << "[io]\nmidi\\expandRepeats=false\n";
  // MuseScore's tempo track follows playback, repeats and jumps unrolled
  // whatever its settings say, and so does ours.
  const std::string played = In("musescore.mid");
  const auto musescore = Run("XDG_CONFIG_HOME=" + In("config") + " XDG_RUNTIME_DIR=" + In("runtime") +
                             " QT_QPA_PLATFORM=offscreen timeout 120 mscore3 -o " + played + " " + out);
  ASSERT_EQ(musescore.exit_code, 0) << musescore.err;
  const auto theirs = TempoMap(played);
  ASSERT_FALSE(theirs.empty()) << musescore.err;
  ExpectSameTempo(ours, theirs, quarters, "MuseScore's tempo where ours changes");
  ExpectSameTempo(theirs, ours, quarters, "our tempo where MuseScore's changes");
}

const char* const kCorpusFiles[] = {
    "HelloWorld.xml",
    "Mozart_String_Quartet_in_G_K._387_1st_Mvmnt_excerpt.musicxml",
    "ScottJoplin_The_Entertainer.xml",
    "test_12-8-rhythm-overflow.musicxml",
    "test_UTF16LEBOM_decoding_nested_tuplet.musicxml",
    "test_measure_numbers_xml_starting_at_3_with_multirest.musicxml",
    "test_metronome_mark_with_pickup_measure.musicxml",
    "test_pickup_measure_double_rhythm.xml",
    "test_swing_and_complex_metronome_markings.musicxml",
    "BrookeWestSample.mxl",
    "OSMD_Function_Test_System_and_Page_Breaks_4_pages.mxl",
    "OSMD_function_test_metronome_marks.mxl",
    "test_mxl_with_utf-16_xml.mxl",
};

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRun, testing::ValuesIn(kCorpusFiles), [](const auto& info) {
  std::string name;
  for (const char* c = info.param; *c != '\0' && *c != '.'; ++c) name += std::isalnum(*c) ? *c : '_';
  return name;
});

// ---- the run's report -------------------------------------------------------

TEST_F(FxhostMusicXml, TimingOfTheDemoAccelerando) {
  const auto run = Fxhost("run --select 5-12 --start q=60 --stop q=120 --after next");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Before: measures 5-8 are 16 quarters at q=100 (real 111848): 16 * 1024 * 65536 / 111848 / 1000 = 9.60 s;
  // measures 9-12 (three of 3/4, one of 4/4) are 13 quarters at q=90 (100663): 8.67 s. Region 18.27 s.
  // After: the tempo rises linearly over 29 quarters from 1 to 2 quarters a second; played smoothly that
  // would take 29 / (2 - 1) * ln(2 / 1) = 20.10 s. Each record holds until the next and the records
  // below 80004 (q=71.5) are 512 EDU apart, so the steps play a little slower: 20.19 s.
  EXPECT_TRUE(Has(run.out, "  region, measure 5 to 12: 18.27 s before, 20.19 s after (+1.92 s)")) << run.out;
  // The whole score: measures 1-8 at q=100 (32 quarters, 19.20 s) and 9-16 at q=90 (29 quarters, 19.33 s)
  // make 38.53 s; after, 1-4 at q=100 (9.60 s), the accelerando (20.19 s), 13-16 at q=120 (16 quarters,
  // 8.00 s) make 37.79 s.
  EXPECT_TRUE(Has(run.out, "  whole score, 16 measures: 38.53 s before, 37.79 s after (-0.74 s)")) << run.out;
}

TEST_F(FxhostMusicXml, WarnsWhereRecordsShareAPlace) {
  // The region ends on the step grid (3072) and the closing record goes on its last unit, where the
  // last step already lies: two records at measure 1, 3072.
  const std::string score = Write("two.json", R"({"measures": ["4/4", "4/4"]})");
  const auto run =
      Fxhost("run --score " + score + " --select 1:0-1:3072 --start q=100 --stop q=120 --after last");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "fxhost: warning: measure 1 at 3072 EDU holds 2 tempo records (")) << run.err;
  EXPECT_TRUE(Has(run.err, "); playback follows the last, 134217 (q=120.0)")) << run.err;
}

TEST_F(FxhostMusicXml, ADryRunReportsButWritesNothing) {
  CORPUS_FILE_OR_SKIP(path, "test_metronome_mark_with_pickup_measure.musicxml");
  const std::string out = In("out.musicxml"), midi = In("out.mid"), plot = In("out.svg");
  const auto run = Fxhost("run --score " + path + " --select 1-2 --start q=60 --stop q=120 --dry-run --out " +
                          out + " --midi " + midi + " --plot " + plot);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "wrote 58 tempo records")) << run.out;
  EXPECT_TRUE(Has(run.out, "Dry run: the score was left as it was")) << run.out;
  EXPECT_TRUE(Has(run.out, "Dry run: the score was not written to " + out)) << run.out;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(midi));
  // The plot is the run's preview: drawn on a dry run too.
  EXPECT_TRUE(fs::exists(plot));
}

TEST_F(FxhostMusicXml, PrintedMeasureNumbersSelectAndLabel) {
  CORPUS_FILE_OR_SKIP(path, "test_measure_numbers_xml_starting_at_3_with_multirest.musicxml");
  // Measures are printed 3 to 9: "3-4" are the first two.
  const auto run = Fxhost("run --score " + path + " --select 3-4 --start q=100 --stop q=120");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "region 3:0-4:end")) << run.out;
  EXPECT_TRUE(Has(run.out, ">+ 3 (#1)         0    1.00      111848     100.0")) << run.out;
  EXPECT_TRUE(Has(run.out, "   + 5 (#3)         0    1.00      134217     120.0")) << run.out;
  const auto wrong = Fxhost("run --score " + path + " --select 1-2 --start q=100 --stop q=120");
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_EQ(
      wrong.err,
      "fxhost: --select 1-2: no measure is numbered '1' (the score's numbers run from 3 to 9; write #N for "
      "the N-th measure)\n");
  EXPECT_EQ(Fxhost("run --score " + path + " --select '#1-#2' --start q=100 --stop q=120").exit_code, 0);
}

TEST_F(FxhostMusicXml, ShowsAScoreWithoutThePlugIn) {
  CORPUS_FILE_OR_SKIP(path, "test_metronome_mark_with_pickup_measure.musicxml");
  // No --plugin: show does not load one.
  const auto run = Run(std::string(FXHOST) + " --plugin /nonexistent.so show --score " + path);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "(MusicXML): 4 measures, 3 tempo records")) << run.out;
  EXPECT_TRUE(Has(run.out, "     1 (#2)         0    1.00      123032     110.0")) << run.out;
  // A half-note pickup at q=60 (2.00 s), eight quarters at q=110 (4.36 s), sixteen at q=120 (8.00 s).
  EXPECT_TRUE(Has(run.out, "  whole score, 4 measures: 14.36 s")) << run.out;
}

TEST_F(FxhostMusicXml, BadFilesAreRefusedInOneLineAndNothingIsWritten) {
  const std::string out = In("out.musicxml");
  const std::string broken =
      Write("broken.musicxml", "<score-partwise>\n  <part id=\"P1\">\n    <measure></part>\n");
  const auto run = Fxhost("run --score " + broken + " --start q=60 --stop q=120 --out " + out);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err,
            "fxhost: " + broken +
                ": line 3, column 16: Start-end tags mismatch; fix the file or leave out --score for the "
                "demo\n");
  EXPECT_FALSE(fs::exists(out));
  // A score that is odd but legal is read, with a warning.
  const std::string odd = Write(
      "odd.musicxml",
      "<score-partwise><part id=\"P1\"><measure "
      "number=\"1\"><attributes><divisions>1</divisions></attributes>"
      "<note><rest/><duration>4</duration></note></measure><measure number=\"2\"/></part></score-partwise>");
  const auto shown = Fxhost("show --score " + odd);
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_TRUE(
      Has(shown.err, "fxhost: warning: " + odd + ": line 1 (part P1, measure 2): the measure has no length"))
      << shown.err;
  // A JSON score cannot be written as MusicXML: there is no MusicXML file to change.
  const auto json_run = Fxhost("run --select 1-2 --start q=60 --stop q=120 --out " + out);
  EXPECT_EQ(json_run.exit_code, 2);
  EXPECT_TRUE(Has(json_run.err, "this score was not read from one; write it as .json")) << json_run.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(FxhostMusicXml, TheMidiTempoMapReadsBackWithAnotherReader) {
  const std::string midi = In("demo.mid");
  const auto run = Fxhost("run --select 5-12 --start q=60 --stop q=120 --after next --midi " + midi);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::unique_ptr<smf_t, SmfDeleter> smf(smf_load(midi.c_str()));
  ASSERT_TRUE(smf);
  EXPECT_EQ(smf->ppqn, 1024);
  // q=100 from the start; the accelerando from measure 5 (16 quarters in: tick 16384) at q=60; the stop
  // tempo q=120 from measure 13 (16 + 13 quarters of the region = tick 29696 + 16384). libsmf answers
  // the tempo of the last change before a tick, so each is asked one tick after its change.
  EXPECT_EQ(smf_get_tempo_by_pulses(smf.get(), 1)->microseconds_per_quarter_note,
            600001);  // 67108864000 / 111848
  EXPECT_EQ(smf_get_tempo_by_pulses(smf.get(), 16385)->microseconds_per_quarter_note, 1000013);  // / 67108
  EXPECT_EQ(smf_get_tempo_by_pulses(smf.get(), 16384 + 29696 + 1)->microseconds_per_quarter_note,
            500003);  // / 134217
  // It plays as long as fxhost says the score does.
  EXPECT_NEAR(smf_get_length_seconds(smf.get()), 37.79, 0.005);
}

}  // namespace
