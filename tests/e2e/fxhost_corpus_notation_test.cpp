// What fxhost writes into every real score of the corpus, as musicians and
// other programs meet it: an accelerando over a region of each file, written
// to the same kind of file. The written file validates against the MusicXML
// 4.0 schema, prints one "accel." and at most one new metronome mark, keeps
// its pages in an engraver that honours print-object="no" (Verovio), plays
// in MuseScore 3 with the tempo map fxhost says it has (a second run over the
// first's records too), and Remove of the run gives back the original root
// document byte for byte.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "fxhost/formats/musicxml/mxl_archive.h"
#include "tests/support/corpus_files.h"
#include "tests/support/fxhost_test.h"
#include "tests/support/midi_tempo.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using testsupport::CliRun;

using testsupport::HaveProgram;

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The score's root document as stored: the file itself, or the root file of
// a compressed archive. Empty when the archive cannot be read.
std::string RootDocument(const std::string& path) {
  std::string bytes = ReadBytes(path);
  if (!fxhost::musicxml::LooksLikeZip(bytes)) return bytes;
  const auto root = fxhost::musicxml::ReadMxlRootFile(bytes);
  EXPECT_TRUE(root.ok()) << path << ": " << (root.ok() ? "" : root.error());
  return root.ok() ? root->bytes : std::string();
}

// What a reader that honours print-object="no" shows of the tempo: the
// "accel." words and the metronome marks, wherever they stand.
struct Printed {
  int accelerandos = 0;
  int marks = 0;
};

Printed PrintedOf(const std::string& document) {
  Printed printed;
  pugi::xml_document xml;
  // Read in the document's own encoding (UTF-8 or UTF-16, by its byte order mark).
  const pugi::xml_parse_result parsed = xml.load_buffer(document.data(), document.size());
  EXPECT_TRUE(parsed) << parsed.description();
  for (const pugi::xpath_node& found : xml.select_nodes("//direction-type/*")) {
    const pugi::xml_node shown = found.node();
    if (std::string(shown.attribute("print-object").value()) == "no") continue;
    const std::string name = shown.name();
    if (name == "words" && std::string(shown.child_value()) == "accel.") ++printed.accelerandos;
    if (name == "metronome") ++printed.marks;
  }
  return printed;
}

// A tempo map as a listener hears it: (milliseconds, quarters a minute) at
// each change. A tempo that holds for less than a millisecond is not heard:
// the next plays (fxhost's last step of a region can hold one EDU, which a
// program of 480 ticks a quarter puts on the tick of the tempo after it). An
// event that repeats the tempo in force changes nothing and is left out, so
// a program that restates its tempo (at a repeat, say) matches one that
// does not.
struct TempoStep {
  double ms;
  double qpm;
};

// Within it two programs' tempos are the same: each rounds a tempo to whole
// microseconds a quarter, fxhost from its EDU-based real tempo.
constexpr double kQpmTolerance = 1e-4;

bool SameQpm(double a, double b) { return std::abs(a - b) <= b * kQpmTolerance; }

std::vector<TempoStep> TempoSteps(const std::string& midi) {
  const testsupport::Smf smf(smf_load(midi.c_str()));
  EXPECT_TRUE(smf) << "cannot read " << midi;
  std::vector<TempoStep> steps;
  if (!smf) return steps;
  const std::vector<testsupport::TempoChange> changes = testsupport::TempoChanges(smf.get());
  double inForce = 120;  // a MIDI file's tempo before its first event
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (i + 1 < changes.size() && changes[i + 1].seconds - changes[i].seconds < 0.001) continue;
    const double qpm = 60e6 / changes[i].microseconds;
    if (SameQpm(qpm, inForce)) continue;
    steps.push_back({changes[i].seconds * 1000, qpm});
    inForce = qpm;
  }
  return steps;
}

std::string Listed(const std::vector<TempoStep>& steps) {
  std::ostringstream text;
  for (const TempoStep& step : steps) text << " (" << step.ms << " ms, q=" << step.qpm << ")";
  return text.str();
}

struct CorpusCase {
  const char* name;
  const char* file;
  const char* region;   // --select of both runs
  const char* removal;  // --select of the Remove: the region with the first run's closing record
  // Why Verovio cannot show the written "accel." where fxhost put it, or nullptr.
  const char* verovioMisplaces = nullptr;
};

// Names the row's file and region where a failure prints the row.
void PrintTo(const CorpusCase& c, std::ostream* out) { *out << c.file << " --select " << c.region; }

class CorpusNotation : public testsupport::FxhostTest, public testing::WithParamInterface<CorpusCase> {
 protected:
  void ExpectValid(const std::string& document, const std::string& what) {
    if (!HaveProgram("xmllint")) {
      ADD_FAILURE() << "xmllint is not installed (Debian's libxml2-utils; ./dev.sh test installs it)";
      return;
    }
    const std::string schema = ZIRUDID_MUSICXML_SCHEMA_DIR;
    const std::string file = Write(what + "-root.xml", document);
    const CliRun valid =
        Run("XML_CATALOG_FILES=" + schema + "/catalog.xml xmllint --nonet --noout --schema " + schema +
            "/musicxml.xsd " + file);
    EXPECT_EQ(valid.exit_code, 0) << what << ": " << valid.err;
  }

  // MuseScore plays the written score with fxhost's tempo changes: at the
  // same times to the millisecond, at the same tempos.
  void ExpectPlaysAsFxhostSays(const std::string& written, const std::string& ourMidi,
                               const std::string& what) {
    const std::vector<TempoStep> ours = TempoSteps(ourMidi);
    const std::vector<TempoStep> theirs = TempoSteps(MuseScoreMidi(written, what + "-musescore.mid"));
    ASSERT_EQ(theirs.size(), ours.size())
        << what << " run\n  fxhost:   " << Listed(ours) << "\n  MuseScore:" << Listed(theirs);
    for (std::size_t i = 0; i < ours.size(); ++i) {
      EXPECT_NEAR(theirs[i].ms, ours[i].ms, 1.0) << what << " run, change " << i << " at q=" << ours[i].qpm;
      EXPECT_TRUE(SameQpm(theirs[i].qpm, ours[i].qpm))
          << what << " run, change " << i << " at " << ours[i].ms << " ms: MuseScore q=" << theirs[i].qpm
          << ", fxhost q=" << ours[i].qpm;
    }
  }

  // Verovio's reading of the original and the written file; empty when the
  // check cannot run here, with the reason in `skipped`.
  json VerovioPages(const std::string& original, const std::string& written, std::string& skipped) {
    const std::string node = NODE_PROGRAM, modules = VEROVIO_NODE_MODULES;
    if (node.empty() || !fs::is_directory(modules + "/verovio")) {
      skipped = "node or the Verovio npm package (target web_packages) is missing: pages not compared";
      return json();
    }
    const CliRun laid =
        Run("'" + node + "' " + VEROVIO_PAGES + " '" + modules + "' '" + original + "' '" + written + "'");
    EXPECT_EQ(laid.exit_code, 0) << laid.err;
    const json pages = json::parse(laid.out, nullptr, false);
    EXPECT_TRUE(pages.is_array() && pages.size() == 2) << laid.out;
    return pages.is_array() && pages.size() == 2 ? pages : json();
  }
};

TEST_P(CorpusNotation, AnAccelerandoIsWrittenValidPrintedOncePlayedAsSaidAndRemovable) {
  const CorpusCase& c = GetParam();
  CORPUS_FILE_OR_SKIP(path, c.file);
  const std::string type = fs::path(c.file).extension().string();
  const std::string first = In("first" + type), second = In("second" + type), back = In("back" + type);
  const std::string firstMidi = In("first.mid"), secondMidi = In("second.mid");
  const std::string region = std::string(" --select '") + c.region + "'";
  const CliRun run =
      Fxhost("run --score '" + path + "'" + region + " --start q=80 --stop q=120 --after next --out " +
             first + " --midi " + firstMidi);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string original = RootDocument(path), written = RootDocument(first);
  ASSERT_FALSE(written.empty());
  ExpectValid(written, "first");

  const Printed before = PrintedOf(original), after = PrintedOf(written);
  EXPECT_EQ(after.accelerandos, 1);
  EXPECT_GE(after.marks, before.marks);
  EXPECT_LE(after.marks, before.marks + 1);

  const CliRun removed =
      Fxhost("run --score " + first + " --select '" + c.removal + "' --remove --out " + back);
  ASSERT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_TRUE(RootDocument(back) == original)
      << "Remove did not give back the original root document: " << back;

  // A second run over the first's records, to a new stop tempo.
  const CliRun again =
      Fxhost("run --score " + first + region + " --start q=80 --stop q=130 --after next --out " + second +
             " --midi " + secondMidi);
  ASSERT_EQ(again.exit_code, 0) << again.err;
  ExpectValid(RootDocument(second), "second");

  // MuseScore and Verovio run in the sanitizer build too: the whole table
  // took 34 s there, 13 to 27 s in the plain build, on two shared cores.
  std::vector<std::string> skipped;
  if (HaveProgram("mscore3")) {
    ExpectPlaysAsFxhostSays(first, firstMidi, "first");
    ExpectPlaysAsFxhostSays(second, secondMidi, "second");
  } else {
    skipped.emplace_back(
        "MuseScore 3 (mscore3) is not installed (./dev.sh test installs it): playback not compared");
  }

  std::string noPages;
  const json pages = VerovioPages(path, first, noPages);
  if (!noPages.empty()) {
    skipped.push_back(noPages);
  } else if (pages.is_array() && !pages[0]["loaded"].get<bool>()) {
    skipped.emplace_back("Verovio cannot read the original " + std::string(c.file) + ": pages not compared");
  } else if (pages.is_array()) {
    ASSERT_TRUE(pages[1]["loaded"].get<bool>()) << "Verovio reads the original but not the written file";
    EXPECT_EQ(pages[1]["pages"], pages[0]["pages"]) << "the written file's page count in Verovio";
    if (c.verovioMisplaces == nullptr) {
      EXPECT_EQ(pages[1]["accel"], 1) << "\"accel.\" in Verovio's pages of the written file";
    } else {
      skipped.emplace_back(std::string("Verovio's \"accel.\" not counted: ") + c.verovioMisplaces);
    }
  }
  if (!skipped.empty()) {
    std::string reasons;
    for (const std::string& reason : skipped) reasons += (reasons.empty() ? "" : "; ") + reason;
    GTEST_SKIP() << reasons;
  }
}

// Every region holds no tempo mark of the file's own (a run replaces those and
// Remove cannot bring them back), and its closing record (--after next: just
// after the region) lies inside the score, where Remove reaches it.
const CorpusCase kCorpus[] = {
    // One 4/4 measure without a mark: beats 1 to 3, the closing record on beat 4.
    {"HelloWorld", "HelloWorld.xml", "1.1-1.3", "1:0-1:end"},
    // The mark stands at the start of measure 0; measures 1 and 2, closing at 3.
    {"StringQuartet", "Mozart_String_Quartet_in_G_K._387_1st_Mvmnt_excerpt.musicxml", "#2-#3", "#2-#4"},
    // The only mark is at measure 1; 6 and 7 lie inside the repeat of 5-20, so both passes play the run.
    {"PianoRag", "ScottJoplin_The_Entertainer.xml", "6-7", "6-8"},
    // No mark; three 12/8 measures: the first two, closing at the start of the third.
    {"TwelveEight", "test_12-8-rhythm-overflow.musicxml", "1-2", "1-3"},
    // One 3/4 measure without a mark, UTF-16: beats 1 and 2, closing on beat 3.
    {"Utf16Tuplets", "test_UTF16LEBOM_decoding_nested_tuplet.musicxml", "1.1-1.2", "1:0-1:end"},
    // No mark; measures printed 3 to 9: 4 and 5, closing at 6.
    {"NumbersFromThree", "test_measure_numbers_xml_starting_at_3_with_multirest.musicxml", "4-5", "4-6"},
    // Marks start measures 0, 1 and 2: inside the last measure, after its start.
    {"MarksAndPickup", "test_metronome_mark_with_pickup_measure.musicxml", "3.2-3.3", "3:1024-3:end",
     "the file's measures 1 to 3 put their second staff's whole-measure rest after the first's without a "
     "backup, so MusicXML counts eight quarters there, as fxhost does; Verovio's time after those rests is "
     "the measure's start, so it puts the written directions before the measure and prints none of them"},
    // The mark starts the pickup; inside measure 2, which no mark starts.
    {"PickupTwice", "test_pickup_measure_double_rhythm.xml", "2.1-2.2", "2-2"},
    // One measure with its mark at the start: beats 2 and 3, closing on beat 4.
    {"SwingMarks", "test_swing_and_complex_metronome_markings.musicxml", "1.2-1.3", "1:1024-1:end"},
    // The mark is at measure 1; 2 and 3, closing at 4.
    {"BrookeWest", "BrookeWestSample.mxl", "2-3", "2-4"},
    // No mark; 4 and 5 span the first page break, closing at 6.
    {"FourPages", "OSMD_Function_Test_System_and_Page_Breaks_4_pages.mxl", "4-5", "4-6"},
    // A mark starts every measure: inside the last one, after its start.
    {"MarkEveryMeasure", "OSMD_function_test_metronome_marks.mxl", "6.2-6.3", "6:1024-6:end"},
    // One 4/4 measure without a mark, UTF-16 in the archive: beats 1 to 3, closing on beat 4.
    {"Utf16Archive", "test_mxl_with_utf-16_xml.mxl", "1.1-1.3", "1:0-1:end"},
};
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusNotation, testing::ValuesIn(kCorpus),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
