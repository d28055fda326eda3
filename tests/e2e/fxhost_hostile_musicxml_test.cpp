// fxhost on crafted and unusual score files, as a user runs it: each file is
// given an accelerando with `fxhost run --out --midi`, and either refused in one
// line naming the file and the place, with nothing written, or read and
// written as files that fxhost and a MIDI reader take back.
#include <glib.h>  // before smf.h, which includes it inside extern "C"
#include <smf.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/base/concat.h"
#include "fxhost/formats/musicxml/mxl_archive.h"
#include "tests/support/fxhost_test.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

// ---- crafting files ------------------------------------------------------

std::string Note(std::int64_t duration) {
  return "<note><rest/><duration>" + std::to_string(duration) + "</duration></note>";
}

std::string Measure(const std::string& number, const std::string& content) {
  return "<measure number=\"" + number + "\">" + content + "</measure>\n";
}

std::string Divisions(const std::string& value) {
  return "<attributes><divisions>" + value + "</divisions></attributes>";
}

// A partwise score of one part; measures start on line 3.
std::string Score(const std::string& measures, const std::string& prolog = "<?xml version=\"1.0\"?>\n") {
  return prolog +
         "<score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>P</part-name>"
         "</score-part></part-list>\n<part id=\"P1\">" +
         measures + "</part></score-partwise>\n";
}

std::string Simple() { return Score(Measure("1", Divisions("1") + Note(4))); }

// ASCII text as UTF-16 little endian.
std::string Utf16Le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// A score in UTF-16LE with a byte order mark whose comment puts a surrogate
// pair (U+1F600) across byte `at`.
std::string Utf16PairAcross(std::size_t at) {
  const std::string head = Utf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<!-- ");
  const std::size_t fill = (at - 2 - head.size() - 2) / 2;  // BOM, head, fill, high half ends at `at`
  return "\xFF\xFE" + head + Utf16Le(std::string(fill, 'x')) + std::string("\x3D\xD8\x00\xDE", 4) +
         Utf16Le(" -->\n" + Simple().substr(std::string("<?xml version=\"1.0\"?>\n").size()));
}

std::string PrimeDivisions() {
  std::string content;
  for (int p : {3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59}) {
    content += Divisions(std::to_string(p)) + Note(1);
  }
  return Score(Measure("1", content) + Measure("2", Divisions("1") + Note(4)));
}

// Six triplet eighths in 49 divisions a quarter, each written 16 (exactly 16 1/3).
std::string RoundedTuplets() {
  std::string content = Divisions("49");
  for (int i = 0; i < 6; ++i) {
    content +=
        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>16</duration><type>eighth</type>"
        "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>"
        "</note>";
  }
  return Score(Measure("1", content));
}

// One measure of 65535/4, as long as a time signature can make it, filled in
// `divisions` a quarter.
std::string LongestMeasure(std::int64_t divisions) {
  return Score(Measure("1", "<attributes><divisions>" + std::to_string(divisions) +
                                "</divisions><time><beats>65535</beats><beat-type>4</beat-type></time>"
                                "</attributes>" +
                                Note(divisions * 65535 * 4)));
}

std::string ManyEmptyMeasures(int count) {
  std::string measures = Measure("1", Divisions("1") + Note(4));
  for (int i = 2; i <= count; ++i) measures += Measure(std::to_string(i), "");
  return Score(measures);
}

std::string ManyBackupsOnOneLine() {
  std::string content = Divisions("1") + Note(4);
  for (int i = 0; i < 300; ++i) content += "<backup><duration>8</duration></backup>";
  return Score(Measure("1", content));
}

// A score written with CRLF line ends and indented elements.
std::string CrlfScore() {
  return "<?xml version=\"1.0\"?>\r\n<score-partwise version=\"4.0\">\r\n  <part-list>\r\n    <score-part "
         "id=\"P1\"><part-name>P</part-name></score-part>\r\n  </part-list>\r\n  <part id=\"P1\">\r\n    "
         "<measure number=\"1\">\r\n      " +
         Divisions("1") + "\r\n      " + Note(4) + "\r\n    </measure>\r\n  </part>\r\n</score-partwise>\r\n";
}

// Compressed MusicXML whose root file is mostly empty elements.
std::string TinyElementsMxl() {
  std::string text = "<score-partwise>";
  text.reserve(40u << 20);
  for (int i = 0; i < 9'000'000; ++i) text += "<a/>";
  text += "</score-partwise>";
  return *fxhost::musicxml::NewMxlArchive("score.musicxml", text);
}

// ---- the table -------------------------------------------------------------

struct HostileCase {
  const char* name;
  std::string fileName;
  std::string (*bytes)();
  int exitCode;                  // 0: read and written; 2: refused, nothing written
  std::string error;             // follows "fxhost: <path>: " (refused) or appears in stderr (read)
  std::string output;            // appears in the --format json output (read)
  const char* select = "#1-#1";  // where the accelerando goes
};

std::vector<HostileCase> Cases() {
  return {
      {"DoctypeWithInternalSubset", "a.musicxml",
       [] {
         return Score(Measure("1", Divisions("1") + Note(4)),
                      "<?xml version=\"1.0\"?>\n<!DOCTYPE score-partwise [ <!ENTITY a \"x>y\"> <!-- ] > --> "
                      "<?pi > ?> ]>\n");
       },
       0, "", "4096"},
      {"LongCommentBeforeRoot", "a.musicxml",
       [] {
         return Score(Measure("1", Divisions("1") + Note(4)), "<!--" + std::string(100000, '-') + " -->");
       },
       0, "", "4096"},
      {"Utf16SurrogatePairAcrossTheFirst64KiB", "a.musicxml", [] { return Utf16PairAcross(65536); }, 0, "",
       "4096"},
      {"Utf16SurrogatePairOneByteLater", "a.musicxml", [] { return Utf16PairAcross(65538); }, 0, "", "4096"},
      {"Utf16WithoutMarkStartingWithANewline", "a.musicxml",
       [] {
         return Utf16Le(fxhost::Concat({"\n", Simple()}));
       },
       0, "", "4096"},
      {"Utf16LoneSurrogate", "a.musicxml",
       [] {
         return "\xFF\xFE" + Utf16Le("<?xml version=\"1.0\"?>\n\n<!-- ") + std::string("\x00\xD8", 2) +
                Utf16Le(" -->");
       },
       2, "line 3: a lone UTF-16 surrogate", ""},
      {"Utf8MarkThenUtf16", "a.musicxml", [] { return "\xEF\xBB\xBF" + Utf16Le(Simple()); }, 2,
       "mixes two encodings", ""},
      {"TextBeforeTheRoot", "a.musicxml", [] { return "<?xml version=\"1.0\"?>\nhello " + Simple(); }, 2,
       "line 2: text before the root element", ""},
      {"MxlThatIsNoZip", "a.mxl", [] { return std::string("just some text\n"); }, 2, "not a zip archive", ""},
      {"EmptyFile", "a.musicxml", [] { return std::string("  \n"); }, 2, "the file is empty", ""},
      {"MuseScoreFile", "a.mscx",
       [] {
         return std::string("<?xml version=\"1.0\"?>\n<museScore version=\"3.02\"><Score/></museScore>\n");
       },
       2, "this is a MuseScore file; export MusicXML from MuseScore (File > Export)", ""},
      {"MidiFile", "a.mid", [] { return std::string("MThd\0\0\0\6\0\1\0\1\4\0", 14); }, 2,
       "this is a Standard MIDI file", ""},
      {"PdfFile", "a.musicxml", [] { return std::string("%PDF-1.7\n"); }, 2, "this is a PDF document", ""},
      {"TwoRootElements", "a.musicxml", [] { return Simple() + Simple().substr(22); }, 2,
       "line 5: a second root element <score-partwise>", ""},
      {"RepeatedAttribute", "a.musicxml",
       [] { return Score(Measure("1", Divisions("1") + "\n<sound tempo=\"60\" tempo=\"200\"/>" + Note(4))); },
       2, "line 4: <sound> gives the attribute tempo twice", ""},
      {"RepeatedAttributeOfTheRoot", "a.musicxml",
       [] {
         std::string text = Simple();
         return text.replace(text.find("version=\"4.0\""), 0, "version=\"3.1\" ");
       },
       2, "line 2: <score-partwise> gives the attribute version twice", ""},
      {"DecimalPastSixtyFourBits", "a.musicxml",
       [] { return Score(Measure("1", Divisions("0.0000000000000000123") + Note(4))); }, 2,
       "line 3 (part P1, measure 1): divisions \"0.0000000000000000123\": a quarter must have a positive "
       "number",
       ""},
      {"DivisionsBeyondAnyScore", "a.musicxml",
       [] { return Score(Measure("1", Divisions("999999999999999") + Note(4))); }, 2,
       "line 3 (part P1, measure 1): divisions \"999999999999999\": more than 16777216 divisions a quarter",
       ""},
      // Read, and records placed after those notes, and among them too: no divisions a reader
      // takes count the places there exactly, so they are counted in fine ones, each less than a
      // quarter of an EDU off.
      {"DivisionsThroughThePrimes", "a.musicxml", PrimeDivisions, 0, "", "4096", "#2-#2"},
      {"RecordsAmongDivisionsThroughThePrimes", "a.musicxml", PrimeDivisions, 0, "", "4096", "#1-#2"},
      {"DivisionsOfAHalfNearTheCap", "a.musicxml",
       [] { return Score(Measure("1", Divisions("16777215.5") + Note(67108862)) + Measure("2", "")); }, 0, "",
       "4096", "#1-#2"},
      {"MostDivisionsInTheLongestMeasure", "a.musicxml", [] { return LongestMeasure(16777216); }, 0, "",
       "268431360"},
      {"OddDivisionsInTheLongestMeasure", "a.musicxml", [] { return LongestMeasure(16777215); }, 0, "",
       "268431360"},
      {"DurationBeforeDivisions", "a.musicxml", [] { return Score(Measure("1", Note(4))); }, 0,
       "line 3 (part P1, measure 1): a duration before any <divisions> says how long a quarter is; taken as "
       "1 "
       "division a quarter",
       "4096"},
      {"RoundedTupletDurationsReadExactly", "a.musicxml", RoundedTuplets, 0, "", "2048"},
      {"ControlCharactersInAMeasureNumber", "a.musicxml",
       [] { return Score(Measure("1", Divisions("1") + Note(4)) + Measure("2\x1B]0;x\x07", "")); }, 0,
       "measure 2\\x1B]0;x\\x07 (#2)): the measure has no length", ""},
      {"ALongMeasureNumberIsQuotedShort", "a.musicxml",
       [] { return Score(Measure("1", Divisions("1") + Note(4)) + Measure(std::string(100000, '7'), "")); },
       0, "measure " + std::string(32, '7') + "... (#2)", ""},
      {"ManyWarningsAreBounded", "a.musicxml", [] { return ManyEmptyMeasures(2000); }, 0,
       "fxhost: warning: ... and 1949 more warnings", ""},
      {"ARepeatedWarningIsFolded", "a.musicxml", ManyBackupsOnOneLine, 0,
       "goes back past the start of the measure; taken as going back to its start (300 times)", ""},
      {"SmallArchiveOfTinyElements", "a.mxl", TinyElementsMxl, 2,
       "score.musicxml: line 1: more than 8388608 elements, comments and other markup", ""},
      {"AnEndTagInACommentAfterTheLastNote", "a.musicxml",
       [] { return Score(Measure("1", Divisions("1") + Note(4) + "<!-- </measure> -->")); }, 0, "", "4096"},
      {"AnEndTagInACdataSection", "a.musicxml",
       [] {
         return Score(Measure("1", Divisions("1") + Note(4) +
                                       "<direction><direction-type><words><![CDATA[</measure>]]></words>"
                                       "</direction-type></direction>"));
       },
       0, "", "4096"},
      {"AnEmptyElementEndInAnAttributeValue", "a.musicxml",
       [] {
         return Score(Measure("1", Divisions("1") +
                                       "<attributes><time><beats>4</beats><beat-type>4</beat-type>"
                                       "</time></attributes>" +
                                       Note(4)) +
                      "<measure number=\"2/>\"></measure>");
       },
       0, "", "4096", "#1-#2"},
      {"CrlfLineEndsStay", "a.musicxml", CrlfScore, 0, "", "4096"},
      {"MeasureLongerThanAMidiDelta", "a.musicxml",
       [] { return Score(Measure("1", Divisions("1") + Note(300000)) + Measure("2", Note(4))); }, 0, "",
       "307200000"},
  };
}

// Bounds of every run, far above what any case needs (plain, none takes more
// than 100 MiB or a second; under the sanitizers a few times that): a file
// that makes fxhost run away or hang fails its case.
constexpr long kMemoryLimitMiB = 1024;
constexpr std::chrono::seconds kHangLimit{120};

class Hostile : public testsupport::FxhostTest, public testing::WithParamInterface<HostileCase> {
 protected:
  // Every run is bounded, so that a file that makes fxhost run away fails
  // its case instead of taking the machine.
  testsupport::CliRun Fxhost(const std::string& arguments) const {
    testsupport::Limits limits{.time = kHangLimit};
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer reserves terabytes of address space
    limits.addressSpaceBytes = std::size_t{kMemoryLimitMiB} << 20;
#endif
    auto run = FxhostTest::Fxhost(arguments, limits);
    EXPECT_FALSE(run.timedOut) << "fxhost " << arguments << " ran for more than " << kHangLimit.count()
                               << " s";
    EXPECT_LE(run.peakRssKib, kMemoryLimitMiB * 1024) << "fxhost " << arguments;
    // In the XML report (--gtest_output=xml), for following what each case costs.
    testing::Test::RecordProperty(arguments.starts_with("run") ? "run_peak_rss_kib" : "show_peak_rss_kib",
                                  std::to_string(run.peakRssKib));
    return run;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

struct SmfDeleter {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};

TEST_P(Hostile, IsRefusedInOneLineOrReadAndWrittenValid) {
  const HostileCase& c = GetParam();
  const std::string bytes = c.bytes();
  const fs::path in = dir_ / c.fileName, out = dir_ / "out.musicxml", midi = dir_ / "out.mid";
  std::ofstream(in, std::ios::binary) << bytes;
  const testsupport::CliRun run =
      Fxhost("run --score '" + in.string() + "' --select '" + c.select +
             "' --start q=60 --stop q=90 --format json --out " + out.string() + " --midi " + midi.string());
  ASSERT_EQ(run.exit_code, c.exitCode) << run.err;
  // Nothing raw from the file reaches the terminal.
  EXPECT_EQ(run.err.find_first_of(std::string("\x1B\x07\0", 3)), std::string::npos) << run.err;
  EXPECT_EQ(Read(in), bytes) << "the score file was changed";
  if (c.exitCode != 0) {
    EXPECT_EQ(run.err.rfind("fxhost: " + in.string() + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(midi));
    return;
  }
  EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  EXPECT_NE(run.out.find(c.output), std::string::npos) << run.out;
  // The warnings stay few, however many the file gives cause for.
  EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 60) << run.err.substr(0, 2000);
  // fxhost reads its own file back, to the same measures.
  const testsupport::CliRun back = Fxhost("show --format json --score " + out.string());
  EXPECT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(back.out.substr(0, back.out.find("\"tempo\"")), run.out.substr(0, run.out.find("\"tempo\"")));
  auto records = [](const std::string& json) {
    std::size_t n = 0;
    for (std::size_t at = json.find("\"position\""); at != std::string::npos;
         at = json.find("\"position\"", at + 1)) {
      ++n;
    }
    return n;
  };
  EXPECT_GT(records(run.out), 1u) << run.out;
  EXPECT_EQ(records(back.out), records(run.out)) << back.out;
  // A file with CRLF line ends keeps them in what is inserted.
  if (bytes.find("\r\n") != std::string::npos) {
    const std::string written = Read(out);
    for (std::size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 1)) {
      ASSERT_TRUE(at > 0 && written[at - 1] == '\r') << "a bare LF at byte " << at << ":\n" << written;
    }
  }
  // What was valid MusicXML stays valid: the writer only adds what the
  // schema allows, wherever in the file it puts it.
  const std::string schema = ZIRUDID_MUSICXML_SCHEMA_DIR;
  if (fs::exists(schema + "/musicxml.xsd") && c.fileName.ends_with(".musicxml")) {
    auto validate = [&schema](const fs::path& file) {
      return testsupport::RunProgram("XML_CATALOG_FILES=" + schema +
                                     "/catalog.xml xmllint --nonet --noout --schema " + schema +
                                     "/musicxml.xsd '" + file.string() + "' 2>/dev/null")
          .exit_code;
    };
    if (validate(in) == 0) {
      EXPECT_EQ(validate(out), 0) << "the written file is no longer valid MusicXML";
    }
  }
  // And a MIDI reader takes the tempo map.
  std::unique_ptr<smf_t, SmfDeleter> smf(smf_load(midi.c_str()));
  ASSERT_TRUE(smf) << "libsmf cannot read the tempo map";
  EXPECT_EQ(smf->ppqn, 1024);
}

INSTANTIATE_TEST_SUITE_P(Files, Hostile, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
