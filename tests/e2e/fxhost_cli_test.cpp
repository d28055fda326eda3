// fxhost as a user runs it: the built program, the built plug-in, the demo
// score or score files, and the exit status and output a user sees.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

// The outcome of one fxhost run: its exit status and both output streams, which the tests compare
// as text.
struct CliRun {
  int exit_code;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Each test works in its own temporary folder, named by process id and test name, so concurrent
// runs and different tests never share files; the folder and everything in it are removed after
// the test.
class FxhostCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("fxhost_cli_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Builds one shell command: the built fxhost with the built plug-in, followed by the arguments
  // spliced in unquoted, so callers must quote values that hold spaces or semicolons themselves,
  // as the --dialog scripts do. Standard error goes to a file in the folder, and standard input
  // comes from /dev/null, so a run that waits for input gets end of file instead.
  CliRun Fxhost(const std::string& arguments) {
    const std::string err_file = (dir_ / "stderr.txt").string();
    // Under a time limit: a hang fails its test instead of stalling the run.
    const auto result =
        testsupport::RunProgram("timeout 120 " + std::string(FXHOST) + " --plugin " + PLUGIN_MODULE + " " +
                                arguments + " 2>" + err_file + " </dev/null");
    // The error file is read only after RunProgram returns, once the command has finished writing
    // it.
    std::ifstream err(err_file);
    std::stringstream text;
    text << err.rdbuf();
    return CliRun{result.exit_code, result.output, text.str()};
  }

  // Creates or replaces a file in the test's folder and returns its full path, ready to splice
  // into arguments.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  fs::path dir_;
};

// True when part occurs anywhere in text; most checks look for one line or phrase in a run's
// output.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Measures 5 to 12 go from a quarter at 60 to a quarter at 120 on the demo score, with a plot; the
// run must exit 0, report plug-in result 1 and an OK close, and write an SVG file.
TEST_F(FxhostCli, AccelerandoOnTheDemoScore) {
  const auto run = Fxhost("run --select 5-12 --start q=60 --stop q=120 --after next --plot " +
                          (dir_ / "demo.svg").string());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "result 1")) << run.out;
  EXPECT_TRUE(Has(run.out, "closed with OK")) << run.out;
  // The demo's mark at measure 9 lies inside the region and goes.
  EXPECT_TRUE(Has(run.out, "Removed 1 tempo record,")) << run.out;
  // The first record carries the start tempo (quarter at 60 is 67108), the
  // closing record the stop tempo (quarter at 120 is 134217) after the region.
  EXPECT_TRUE(Has(run.out, "  >+      5         0    1.00       67108      60.0")) << run.out;
  // The region ends at measure 12, so the closing record sits at position 0 of measure 13.
  EXPECT_TRUE(Has(run.out, "   +     13         0    1.00      134217     120.0")) << run.out;
  std::ifstream svg(dir_ / "demo.svg");
  std::string first_line;
  std::getline(svg, first_line);
  // rfind with start 0 can only match at the beginning, so this is a prefix test on the file's
  // first line.
  EXPECT_EQ(first_line.rfind("<svg", 0), 0u);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The same run twice, once with --dry-run: the two plots must be identical, while the dry run's
// --out and --midi files must never appear.
TEST_F(FxhostCli, DryRunDrawsThePlotTheRunWouldAndWritesNoScore) {
  const std::string run = "run --select 5-12 --start q=60 --stop q=120 --after next --plot ";
  const auto real = Fxhost(run + (dir_ / "real.svg").string());
  const auto dry = Fxhost(run + (dir_ / "dry.svg").string() + " --dry-run --out " +
                          (dir_ / "x.json").string() + " --midi " + (dir_ / "x.mid").string());
  ASSERT_EQ(real.exit_code, 0) << real.err;
  ASSERT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_TRUE(Has(dry.out, "Plot written to " + (dir_ / "dry.svg").string())) << dry.out;
  EXPECT_EQ(ReadAll(dir_ / "dry.svg"), ReadAll(dir_ / "real.svg"));
  EXPECT_FALSE(fs::exists(dir_ / "x.json"));
  EXPECT_FALSE(fs::exists(dir_ / "x.mid"));
  // The region and its surroundings by default; --plot-whole spans every measure.
  const auto whole = Fxhost(run + (dir_ / "whole.svg").string() + " --plot-whole");
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  // The measure-1 label appears only in the --plot-whole picture; the default plot of measures 5
  // to 12 and their surroundings does not reach it.
  EXPECT_TRUE(Has(ReadAll(dir_ / "whole.svg"), "\">1</text>"));
  EXPECT_FALSE(Has(ReadAll(dir_ / "real.svg"), "\">1</text>"));
}

// With no region, the plug-in answers result 0 after showing its message box, no dialog opens, the
// exit status is 1, and standard error says why.
TEST_F(FxhostCli, NoRegionShowsTheMessageAndDoesNothing) {
  const auto run = Fxhost("run --select none");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Has(run.out, "result 0")) << run.out;
  EXPECT_TRUE(Has(
      run.out,
      "Message box [ok, style 0x1040] \"Please select the area (with the mass mover tool) where you want the "
      "accelerando or ritardando before using the plug-in. You can use partial measures if "
      "needed.\""))
      << run.out;
  EXPECT_FALSE(Has(run.out, "Dialog \"")) << "no dialog may open";
  EXPECT_TRUE(Has(run.err, "no region was selected")) << run.err;
}

TEST_F(FxhostCli, CancelReturnsOneAndLeavesTheTempo) {
  // The script types 60 into control 10 and then clicks control 2, which closes the dialog with
  // Cancel; the plug-in still reports result 1, yet nothing is removed or written, and the exit
  // status is 1.
  const auto run = Fxhost("run --select 5-8 --dialog \"type 10 60; click 2\"");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Has(run.out, "result 1")) << run.out;  // the plug-in had a region either way
  EXPECT_TRUE(Has(run.out, "closed with Cancel")) << run.out;
  EXPECT_TRUE(Has(run.out, "Removed 0 tempo records, wrote 0 tempo records.")) << run.out;
}

TEST_F(FxhostCli, RemoveAnswersYesAndCancels) {
  // --remove answers yes to the confirmation and then cancels; the record at measure 9 is removed,
  // and the run still exits 0.
  const auto run = Fxhost("run --select 9 --remove");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(
      Has(run.out,
          "Message box [yes/no, style 0x4] \"Remove all tempo data within the selected region?\" -> yes"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "Removed 1 tempo record, wrote 0 tempo records.")) << run.out;
}

TEST_F(FxhostCli, SessionRemembersConfirmedValuesAndThePosition) {
  const std::string session =
      Write("session.txt",
            "# first: move the dialog, confirm 60 to 120\n"
            "--select 5-8 --dialog \"move 300 200; type 10 60; type 19 120; click 1\"\n"
            "# second: OK at once takes the remembered tempos\n"
            "--select 13-14 --dialog \"click 1\"\n");
  // Each non-comment line of the session file is one run, and the second run's dialog starts from
  // the values the first confirmed and the place where its window was left.
  const auto run = Fxhost("session " + session);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The second dialog opened where the first was left, and its OK wrote a
  // change from 60 (67108) at measure 13.
  const auto second = run.out.find("== " + session + ":4");
  ASSERT_NE(second, std::string::npos) << run.out;
  const std::string tail = run.out.substr(second);
  EXPECT_TRUE(Has(tail, "closed with OK, window at left 300, top 200")) << tail;
  EXPECT_TRUE(Has(tail, "  >+     13         0    1.00       67108      60.0")) << tail;
}

TEST_F(FxhostCli, RefusedInputExitsOne) {
  // A half at 60 equals a quarter at 120, so start and stop are the same tempo, and the plug-in
  // refuses them with its message box.
  const auto same = Fxhost("run --select 5-8 --start q=120 --stop h=60");
  EXPECT_EQ(same.exit_code, 1);
  EXPECT_TRUE(Has(same.out, "Message box [ok, style 0x0] \"Start tempo is the same as stop tempo.\" -> ok"))
      << same.out;
  // Start 19 and stop 601 both lie outside the 20 to 600 that the dialog takes; nothing is
  // written, and the exit status is 1.
  const auto range = Fxhost("run --select 5-8 --start q=19 --stop q=601");
  EXPECT_EQ(range.exit_code, 1);
  EXPECT_TRUE(Has(range.out, "Removed 0 tempo records, wrote 0 tempo records.")) << range.out;
  // Both are out of range; the plug-in checks the start first.
  EXPECT_TRUE(Has(range.err, "moved the focus back to the start tempo")) << range.err;
  // With the start valid, the same refusal points at the stop field instead.
  const auto stop_only = Fxhost("run --select 5-8 --start q=60 --stop q=601");
  EXPECT_EQ(stop_only.exit_code, 1);
  EXPECT_TRUE(Has(stop_only.err, "moved the focus back to the stop tempo")) << stop_only.err;
}

// One malformed command line: its arguments and a part of the one-line message it must produce.
struct UsageCase {
  const char* name;
  const char* arguments;
  const char* says;
};

class FxhostUsage : public FxhostCli, public ::testing::WithParamInterface<UsageCase> {};

// Usage errors exit 2 and write exactly one line to standard error, which must contain the case's
// text.
TEST_P(FxhostUsage, ExitsTwoWithOneLineSayingWhatToDo) {
  const auto run = Fxhost(GetParam().arguments);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(Has(run.err, GetParam().says)) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// The cases cover selections outside or backwards in the score, malformed tempos, a run with no
// dialog actions while standard input is /dev/null, an unknown control, missing files, an unknown
// option and an unreadable host version.
INSTANTIATE_TEST_SUITE_P(
    Errors, FxhostUsage,
    ::testing::Values(UsageCase{"SelectBeyondScore", "run --select 3-40 --start q=60 --stop q=90",
                                "--select 3-40: measure 40 is not in the score"},
                      UsageCase{"SelectBackwards", "run --select 8-3 --start q=60 --stop q=90",
                                "ends before it starts"},
                      UsageCase{"BadTempoUnit", "run --select 3 --start z=60 --stop q=90",
                                "--start: 'z=60' does not start with a beat unit"},
                      UsageCase{"BadTempoCount", "run --select 3 --start q=60 --stop q=fast",
                                "--stop: 'q=fast' does not end with a count"},
                      UsageCase{"NoActionsWithoutTerminal", "run --select 3", "nothing to do in the dialog"},
                      UsageCase{"UnknownControl", "run --select 3 --dialog \"click 99\"", "99"},
                      UsageCase{"MissingPlugin", "--plugin /nonexistent/zirudid.so info",
                                "plug-in /nonexistent/zirudid.so does not exist"},
                      UsageCase{"MissingScore", "run --score /nonexistent/score.json --select 1",
                                "/nonexistent/score.json"},
                      UsageCase{"UnknownOption", "run --tempo 3", "--tempo"},
                      UsageCase{"BadHostVersion", "--host-version banana info", "--host-version 'banana'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Bypasses Fxhost because that helper always passes the built plug-in; 2>&1 folds standard error
// into the captured output.
TEST_F(FxhostCli, PluginLackingAnEntryPointIsNamed) {
  // The platform library is a loadable module without any entry point.
  const auto run =
      testsupport::RunProgram(std::string(FXHOST) + " --plugin " + PLATFORM_LIBRARY + " info 2>&1");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(Has(run.output, std::string("plug-in ") + PLATFORM_LIBRARY + " lacks the entry point main"))
      << run.output;
}

TEST_F(FxhostCli, OutputDocumentReadsBackAndInputIsNotOverwritten) {
  // A three-measure score written to the folder, used both as input and as the refused output.
  const std::string score = Write("score.json", R"({"measures": ["4/4", "4/4", "3/4"]})");
  const auto refused =
      Fxhost("run --score " + score + " --select 1-2 --start q=60 --stop q=120 --out " + score);
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_TRUE(Has(refused.err, "add --in-place")) << refused.err;

  const std::string out = (dir_ / "out.json").string();
  const auto written =
      Fxhost("run --score " + score + " --select 1-2 --start q=60 --stop q=120 --out " + out);
  EXPECT_EQ(written.exit_code, 0) << written.err;
  // 29 records, as the worked example over two bars of 4/4 from 60 to 120.
  const auto again = Fxhost("run --score " + out + " --select 3 --format json --dialog \"click 2\"");
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_TRUE(Has(again.out, "\"measures\"")) << again.out;
  // Subtracting one leaves out the document's own opening brace, so the remaining braces count the
  // 29 records.
  EXPECT_EQ(std::count(again.out.begin(), again.out.end(), '{') - 1, 29) << again.out;
}

// One host version to announce, and what info must report back: the negotiated version and the
// init flags byte, both as hex text.
struct VersionCase {
  const char* name;
  const char* host;
  const char* negotiated;
  const char* flags;
};

class FxhostVersions : public FxhostCli, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(FxhostVersions, InfoShowsNegotiationAndInitFlags) {
  const auto run = Fxhost(std::string("--host-version ") + GetParam().host + " info");
  // ASSERT stops the test here, so the text checks never run on a failed run's output.
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, std::string("Negotiated      ") + GetParam().negotiated)) << run.out;
  EXPECT_TRUE(Has(run.out, std::string("flags byte ") + GetParam().flags)) << run.out;
}

// A newer host negotiates down to 0x1B200000 and an older one up to 0x1A200000; the flags byte is
// 0x01 except for the host with its top bit set and the very old host, which get 0x00.
INSTANTIATE_TEST_SUITE_P(Hosts, FxhostVersions,
                         ::testing::Values(VersionCase{"Current", "0x1B200000", "0x1B200000", "0x01"},
                                           VersionCase{"Newer", "0x20000000", "0x1B200000", "0x01"},
                                           VersionCase{"TopBitSet", "0x80000000", "0x1B200000", "0x00"},
                                           VersionCase{"Older", "0x19000000", "0x1A200000", "0x01"},
                                           VersionCase{"VeryOld", "0x0B000000", "0x1A200000", "0x00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FxhostCli, DialogPictureShowsTheDialogAsLastSeen) {
  const std::string picture = (dir_ / "dialog.svg").string();
  // Types 60 into control 10, clicks control 4, types 120 into control 19 and clicks OK; the
  // picture must show the title, both counts and the labels listed below as they stood when the
  // dialog closed.
  const auto run = Fxhost(
      "run --select 9 --dialog \"type 10 60; click 4; type 19 120; click 1\" --dialog-picture " + picture);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "Dialog picture written to " + picture)) << run.out;
  std::ifstream file(picture);
  std::stringstream svg;
  svg << file.rdbuf();
  const std::string text = svg.str();
  EXPECT_EQ(text.rfind("<svg ", 0), 0u) << text;
  for (const char* shown : {">ZI Rudid v1.06</text>", ">60</text>", ">120</text>", ">Eighth</text>",
                            ">Remove</text>", ">OK</text>"}) {
    EXPECT_TRUE(Has(text, shown)) << shown;
  }

  // No region: no dialog, no picture, and the user is told so.
  const std::string none = (dir_ / "none.svg").string();
  // Without a region no dialog opens, so no picture is written, the output says so, and the exit
  // status is 1.
  const auto without = Fxhost("run --select none --dialog-picture " + none);
  EXPECT_EQ(without.exit_code, 1);
  EXPECT_TRUE(Has(without.out, "No dialog was shown, so no dialog picture was written to " + none))
      << without.out;
  EXPECT_FALSE(fs::exists(none));
}

TEST_F(FxhostCli, ExtEntryPointsBehaveTheSame) {
  // --entry ext drives the plug-in through its other entry points; the same run must still close
  // with OK and exit 0.
  const auto run = Fxhost("--entry ext run --select 5-8 --start q=60 --stop q=90");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "closed with OK")) << run.out;
}

TEST_F(FxhostCli, LayoutShowsWhatThePluginsToolboxReadsFromTheLayoutSection) {
  // Ten measures on four systems of three staves, the middle staff hidden;
  // page 2 holds no system and page 3 is not laid out until the toolbox asks.
  const std::string score =
      Write("layout.json", R"({"measures": [4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096],
    "layout": {
      "staves": [{}, {"flags": 16384}, {}],
      "instruments": [{"staff": 1}, {"staff": 2, "offset": -300}, {"staff": 3, "offset": -600}],
      "systems": [{"firstMeasure": 1, "nextFirstMeasure": 4, "top": -48},
                  {"firstMeasure": 4, "nextFirstMeasure": 7, "percent": 75, "flags": 2},
                  {"firstMeasure": 7, "nextFirstMeasure": 9},
                  {"firstMeasure": 9, "nextFirstMeasure": 11}],
      "pages": [{"systems": 2}, {"systems": 0}, {"systems": 2, "laidOut": false}]}})");
  const std::string svg = (dir_ / "layout.svg").string();
  // The layout command prints a table of the score's layout and, with --svg, also draws it.
  const auto table = Fxhost("layout --score " + score + " --svg " + svg);
  ASSERT_EQ(table.exit_code, 0) << table.err;
  EXPECT_TRUE(Has(table.out, "Measures 10, staff systems 4, pages 3, staves 3, instruments 2 visible of 3"))
      << table.out;
  // In the page list, page 2 holds no system and page 3 holds systems 3 and 4.
  EXPECT_TRUE(Has(table.out, "   2  none\n   3  3-4\n")) << table.out;
  // System 1: staves at 0 and 600 below (the hidden one between them does not
  // count), top 48 and bottom 96: 600 + 48 + 96 = 744 on a 2022 host.
  EXPECT_TRUE(Has(table.out, "     1     1  1-3 (3)            2  0-2       744    600     48      96"))
      << table.out;
  // System 2 is 75 % wide: (2448 - 144 - 144) * 75 / 100 = 1620.
  EXPECT_TRUE(Has(table.out, "       192    1620\n")) << table.out;
  std::ifstream picture(svg);
  std::stringstream drawn;
  drawn << picture.rdbuf();
  const std::string text = drawn.str();
  EXPECT_EQ(text.rfind("<svg", 0), 0u);
  // Page 3, system 4, and the hidden staff marked in each of the four systems.
  EXPECT_TRUE(Has(text, "page 3")) << text;
  EXPECT_TRUE(Has(text, "system 4, m. 9-10")) << text;
  // Counts every occurrence by resuming the search one character after each match; the hidden
  // staff 2 must be marked once in each of the four systems.
  std::size_t hidden = 0;
  for (std::size_t at = text.find(">2 hidden<"); at != std::string::npos;
       at = text.find(">2 hidden<", at + 1))
    ++hidden;
  EXPECT_EQ(hidden, 4u);

  // The old host's path: the system's top comes from the list entry's offset 0.
  const auto old = Fxhost("--host-version 0x05000000 layout --score " + score + " --format json");
  ASSERT_EQ(old.exit_code, 0) << old.err;
  EXPECT_TRUE(Has(old.out, "\"hostYear\": 2000")) << old.out;
  EXPECT_TRUE(Has(old.out, "\"height\": 696")) << old.out;  // 600 + 0 + 96

  // A page that points past the systems is refused with its place.
  const std::string bad = Write("bad.json", R"({"measures": [4096], "layout": {
      "systems": [{"firstMeasure": 1, "nextFirstMeasure": 2}], "pages": [{"systems": 2}]}})");
  // A page that claims two systems when the score has one is refused with exit 2, and the message
  // names the JSON path and the systems the page would hold.
  const auto refused = Fxhost("layout --score " + bad);
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_TRUE(Has(refused.err, bad + ": /layout/pages/0/systems: page 1 would hold systems 1 to 2"))
      << refused.err;
}

// ---- the record and frame commands, on the example score with source records ----

std::string ExampleScore() { return EXAMPLE_RECORDS_SCORE; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(FxhostCli, RecordAssemblesACompositeFromTheScoresSourceRecords) {
  // record assembles the 'pfDP' composite from the example score's source records, and --trace
  // lists every host call the plug-in made, 17 here.
  const auto run = Fxhost("record --score " + ExampleScore() + " pfDP --trace");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(
      run.out, "FX_LoadEData('pfDP', {0, 0}, 72 bytes) -> 1, count now 72; the plug-in made 17 host calls"))
      << run.out;
  // Offsets 0..6 hold OA words 0, 1, 4, 5; 8..12 ON words 1, 2, 3; 14, 16 OB {0, 1} words 4, 5.
  EXPECT_TRUE(Has(run.out, "       0     10     11     14     15     21     22     23     44")) << run.out;
  // The trace lists each host call with its tag, key, buffer size and interface version, followed
  // by the words it loaded.
  EXPECT_TRUE(Has(
      run.out,
      "Host calls (17):\n  FX_LoadEData('otOA', {0, 0}, buffer, 12, 0x1B200000) -> 1 [10 11 12 13 14 15]\n"
      "  FX_LoadEData('otON', {0, 0}, buffer, 12, 0x1B200000) -> 1"))
      << run.out;
}

TEST_F(FxhostCli, RecordSaveStoresOnlyTheChangedSourceRecord) {
  const std::string out = (dir_ / "out.json").string();
  // Sets byte offset 12 to 0 and the bytes from 74 on to 999, then saves to a new file; only host
  // records whose words changed are reported and written.
  const auto run = Fxhost("record --score " + ExampleScore() + " pfMS --set 12=0 --set 74=999 --out " + out);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The inverted field at 12 (OB {0, 0} word 3 is 0, so it loaded as 1) stores 1;
  // bytes 74..75 go to PG word 3 and nowhere else.
  EXPECT_TRUE(Has(run.out,
                  "The save changed 2 host records:\n"
                  "  'otOB' {0, 0}: [30 31 32 0 34 35] -> [30 31 32 1 34 35]\n"
                  "  'otPG' {65534, 0}: [340 341 342 343 344 345] -> [340 341 342 999 344 345]\n"))
      << run.out;
  // The changed 'otPG' record appears in the written file, while the input score keeps its old
  // words.
  EXPECT_TRUE(Has(ReadText(out),
                  R"({"tag": "otPG", "owner": 65534, "index": 0, "words": [340, 341, 342, 999, 344, 345]})"));
  EXPECT_TRUE(Has(ReadText(ExampleScore()), "[340, 341, 342, 343, 344, 345]")) << "the input stays";

  // Setting the same value again on the saved score changes no record.
  const auto unchanged = Fxhost("record --score " + out + " pfMS --set 74=999");
  EXPECT_TRUE(Has(unchanged.out, "The save changed 0 host records.")) << unchanged.out;

  // MusicXML keeps a score's tempo only: the records would be lost there.
  const std::string xml = (dir_ / "out.musicxml").string();
  // A .musicxml output is refused with exit 2 and is never created, because that format cannot
  // hold the records.
  const auto refused = Fxhost("record --score " + ExampleScore() + " pfMS --set 74=1 --out " + xml);
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_TRUE(Has(refused.err, "records and entries are kept in fxhost's JSON score files")) << refused.err;
  EXPECT_FALSE(fs::exists(xml));
}

TEST_F(FxhostCli, RecordOfALaterLayoutLoadsAsTheFixedSizeRecord) {
  // The tag is given as a number and the key as 1,0; the binding asks for 252 bytes of a record
  // that the host holds as 256.
  const auto run = Fxhost("record --score " + ExampleScore() + " 0x4F156649 --key 1,0 --trace");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The host holds 256 bytes; it copies the 252 asked for and answers 0, the binding judges by the bytes.
  EXPECT_TRUE(Has(run.out, "FX_LoadEData(0x4F156649, {1, 0}, 252 bytes) -> 1")) << run.out;
  EXPECT_TRUE(Has(run.out, "-> 0 (a record of 256 bytes; 252 copied)")) << run.out;
}

TEST_F(FxhostCli, FrameShowsTheEntriesTheBindingsNormalised) {
  const std::string out = (dir_ / "out.json").string();
  // frame reads measure 1's entries, shows them both as the host stored them and as the bindings
  // normalised them, and saves the frame to --out.
  const auto run = Fxhost("frame --score " + ExampleScore() + " --measure 1 --trace --out " + out);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out,
                  "as the host stored them:\n"
                  "      0  flags 0x00  6 [0x00060000] 7 [0x00070000] 5 [0x00050000]\n"
                  "      1  flags 0x00  4 [0x00040000] 5 [0x00050000] 3 [0x00030000]\n"
                  "      2  flags 0x01  0 [0x80000000]\n"))
      << run.out;
  EXPECT_TRUE(Has(
      run.out,
      "FX_SaveTGF(frame (3 entries: [6 7 5] [4 5 3] [r]), 0, 0x1B200000) -> 1 stored as slot 1 measure 1"))
      << run.out;
  EXPECT_TRUE(Has(ReadText(out),
                  R"({"measure": 1, "slot": 1, "flags": 1, "notes": [{"id": 0, "flags": "0x80000000"}]})"));

  // With --rest-notes off, entry 2 shows as a plain rest with flags 0x00.
  const auto without = Fxhost("frame --score " + ExampleScore() + " --measure 1 --rest-notes off");
  EXPECT_TRUE(Has(without.out, "      2  flags 0x00  rest\n")) << without.out;
}

// A malformed record spliced into an otherwise valid one-measure score, and the message that must
// name it.
struct BadFileCase {
  const char* name;
  const char* record;
  const char* says;
};

class FxhostBadRecords : public FxhostCli, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(FxhostBadRecords, AreRefusedInOneLineAndNothingIsWritten) {
  // The case's text goes inside the score's "records" array, so each case is the JSON of one
  // record.
  const std::string score =
      Write("bad.json", std::string(R"({"measures": [4096], "records": [)") + GetParam().record + "]}");
  const std::string out = (dir_ / "out.json").string();
  // The same bad file goes to both run and record; each must refuse it with exit 2 and one error
  // line that begins with "fxhost: " and the file's path, and must write no output file.
  for (const std::string& command :
       {"run --score " + score + " --select 1 --start q=60 --stop q=90 --out " + out,
        "record --score " + score + " otOA --set 0=1 --out " + out}) {
    const auto run = Fxhost(command);
    EXPECT_EQ(run.exit_code, 2) << command;
    EXPECT_TRUE(Has(run.err, "fxhost: " + score + ": " + GetParam().says)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

// A word count wrong for the tag, a tag that is not one, and an index beyond 32767.
INSTANTIATE_TEST_SUITE_P(
    Files, FxhostBadRecords,
    ::testing::Values(
        BadFileCase{"WrongSize", R"({"tag": "otOA", "owner": 0, "index": 0, "words": [1, 2, 3]})",
                    "/records/0/words: a record of 'otOA' holds 12 bytes, not 6"},
        BadFileCase{"UnknownTagSpelling", R"({"tag": "otOAB", "owner": 0, "index": 0, "words": [1]})",
                    "/records/0/tag: \"otOAB\" is no tag"},
        BadFileCase{"KeyOutOfRange", R"({"tag": "otOA", "owner": 0, "index": 40000, "words": [1]})",
                    "/records/0/index: expected an integer from 0 to 32767, found 40000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---- Hostile and careless input ---------------------------------------------------

// A file a case puts in the test's folder before the run.
struct GivenFile {
  // Written to the test's folder under this name, after {dir} and {dir_name} in the text are
  // replaced.
  const char* name;
  std::string text;
};

// One hostile or careless run: in its arguments {dir} stands for the test's
// folder. What must hold afterwards: the exit status, a part of standard error
// (or output), the files that must exist, that must not, and the given files
// that must be as they were.
struct HostileCase {
  const char* name;
  std::vector<GivenFile> given;
  std::string arguments;
  int exit_code;
  std::string says;
  // The defaults let a case leave out the trailing lists it does not need.
  std::vector<const char*> made = {};
  std::vector<const char*> absent = {};
  std::vector<const char*> untouched = {};
  // Declared as a friend so googletest finds it by argument-dependent lookup and prints only the
  // case name.
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

class FxhostHostile : public FxhostCli, public ::testing::WithParamInterface<HostileCase> {
 protected:
  // Binary mode, so untouched files are compared byte for byte, embedded NULs included.
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// Replaces every occurrence; the search resumes after the inserted text, so a replacement that
// itself contains from is not replaced again.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Eight 4/4 measures with a quarter at 100 (111848) from the start.
const std::string kEightMeasures =
    R"({"measures": [4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096],
        "tempo": [{"measure": 1, "position": 0, "tempo": 111848}]})";

TEST_P(FxhostHostile, RefusesOrCopesAndWritesOnlyWhatItShould) {
  const HostileCase& c = GetParam();
  // placed puts the folder's name in place of {dir_name} and its full path in place of {dir}, in
  // given files, arguments and expected text alike.
  const auto placed = [this](const std::string& text) {
    return Replaced(Replaced(text, "{dir_name}", dir_.filename().string()), "{dir}", dir_.string());
  };
  // The given files exist before the run, so a case can aim an output at one of them.
  for (const GivenFile& file : c.given) Write(file.name, placed(file.text));
  const auto run = Fxhost(placed(c.arguments));
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err << run.out;
  // The expected text may appear on either stream, so both are searched together.
  EXPECT_TRUE(Has(run.err + run.out, placed(c.says))) << run.err << run.out;
  for (const char* name : c.made) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  for (const char* name : c.absent) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  // An untouched name is looked up among the given files, and its content must equal what was
  // written before the run; a name that is not among them is not checked.
  for (const char* name : c.untouched) {
    for (const GivenFile& file : c.given) {
      if (std::string(file.name) == name) {
        EXPECT_EQ(Read(name), placed(file.text)) << name;
      }
    }
  }
}

// Nested(3) is "[[[]]]": depth opening brackets followed by as many closing ones, 2 * depth bytes
// in all.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Groups of cases: outputs that name an input or each other, even in another spelling such as
// {dir}/./s.json or {dir}/../{dir_name}/x.json, are refused before anything runs; runs that end
// with status 1 write nothing; endless, huge or deep input hits a size or depth cap; empty values,
// directories, NaN and out-of-range numbers are refused with a message that names the fault.
// Strings built with an explicit length of 6 keep their embedded NULs, and 4294967301 is 2^32 + 5,
// which would read as 5 if it wrapped in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FxhostHostile,
    ::testing::Values(
        // A last measure of 0 EDU: the plot used to count measures for ever.
        HostileCase{
            "PlotOfZeroLengthLastMeasure",
            {{"s.json", R"({"measures":[4096,0],"tempo":[{"measure":2,"position":0,"tempo":111848}]})"}},
            "run --score {dir}/s.json --select 1 --start q=60 --stop q=90 --plot "
            "{dir}/p.svg --out {dir}/o.json",
            0,
            "Plot written to",
            {"p.svg", "o.json"}},
        HostileCase{
            "PlotOfRecordAtTheLastPosition",
            {{"s.json", R"({"measures":[1],"tempo":[{"measure":1,"position":2147483647,"tempo":111848}]})"}},
            "show --score {dir}/s.json --plot {dir}/p.svg",
            0,
            "Plot written to",
            {"p.svg"}},
        // Output paths against the inputs and each other, checked before anything runs.
        HostileCase{"PlotOverTheScore",
                    {{"s.json", kEightMeasures}},
                    "run --score {dir}/s.json --select 2-3 --start q=60 --stop q=90 --plot {dir}/s.json",
                    2,
                    "--plot {dir}/s.json is the --score file itself",
                    {},
                    {},
                    {"s.json"}},
        HostileCase{"PlotOverTheScoreAfterCancel",
                    {{"s.json", kEightMeasures}},
                    "run --score {dir}/s.json --select 2-3 --dialog \"click 2\" --plot {dir}/./s.json",
                    2,
                    "is the --score file itself",
                    {},
                    {},
                    {"s.json"}},
        HostileCase{"MidiOverTheDialogFile",
                    {{"d.txt", "type 10 60; type 19 90; click 1\n"}},
                    "run --select 2-3 --dialog-file {dir}/d.txt --midi {dir}/d.txt",
                    2,
                    "--midi {dir}/d.txt is the --dialog-file file itself",
                    {},
                    {},
                    {"d.txt"}},
        HostileCase{
            "OutAndPlotOneFileNotYetThere",
            {},
            "run --select 2-3 --start q=60 --stop q=90 --out {dir}/x.json --plot {dir}/../{dir_name}/x.json",
            2,
            "name the same file",
            {},
            {"x.json"}},
        HostileCase{
            "PictureOverTheSessionFile",
            {{"session.txt", "--select 2-3 --start q=60 --stop q=90 --dialog-picture {dir}/session.txt\n"}},
            "session {dir}/session.txt",
            2,
            "--dialog-picture {dir}/session.txt is the session file itself",
            {},
            {},
            {"session.txt"}},
        HostileCase{"LayoutPictureOverTheScore",
                    {{"s.json", kEightMeasures}},
                    "layout --score {dir}/s.json --svg {dir}/s.json",
                    2,
                    "--svg {dir}/s.json is the --score file itself",
                    {},
                    {},
                    {"s.json"}},
        // The temporary file: a user's own F.tmp stays, a link is written through.
        HostileCase{"UsersOwnTmpFileKept",
                    {{"o.json.tmp", "mine"}},
                    "run --select 2-3 --start q=60 --stop q=90 --out {dir}/o.json",
                    0,
                    "Score written to",
                    {"o.json"},
                    {},
                    {"o.json.tmp"}},
        // Nothing is written by a run that ends with exit status 1.
        HostileCase{"CancelWritesNoFile",
                    {{"s.json", kEightMeasures}},
                    "run --score {dir}/s.json --select 2-3 --dialog \"click 2\" --out {dir}/o.json --midi "
                    "{dir}/o.mid",
                    1,
                    "the dialog was cancelled; the tempo was left as it was; nothing was written to "
                    "{dir}/o.json nor {dir}/o.mid",
                    {},
                    {"o.json", "o.mid"}},
        HostileCase{"NoRegionWritesNoFile",
                    {},
                    "run --select none --out {dir}/o.json",
                    1,
                    "nothing was written to {dir}/o.json",
                    {},
                    {"o.json"}},
        HostileCase{"RefusedDialogWritesNoFile",
                    {},
                    "run --select 5-8 --start q=120 --stop h=60 --out {dir}/o.json",
                    1,
                    "the plug-in said \"Start tempo is the same as stop tempo.\"",
                    {},
                    {"o.json"}},
        // Remove acts before the dialog closes: a Cancel after it is a removal, told as one.
        HostileCase{"RemoveYesThenCancelIsTold",
                    {{"s.json", kEightMeasures}},
                    "run --score {dir}/s.json --select 1 --dialog \"click 24; answer yes; click 2\" --out "
                    "{dir}/o.json",
                    0,
                    "The dialog was cancelled after Remove had removed 1 tempo record; they stay removed",
                    {"o.json"}},
        HostileCase{
            "RemoveYesThenScriptEndsIsTold",
            {{"s.json", kEightMeasures}},
            "run --score {dir}/s.json --select 1 --dialog \"click 24; answer yes\" --out {dir}/o.json",
            1,
            "it was cancelled; Remove had already removed 1 tempo record, which stays removed; nothing was "
            "written",
            {},
            {"o.json"}},
        // Endless, huge and deep input.
        HostileCase{"ScoreFromDevZero",
                    {},
                    "run --score /dev/zero --select 1",
                    2,
                    "/dev/zero: larger than the 134217728 bytes a score file may have"},
        HostileCase{"DialogFileFromDevZero",
                    {},
                    "run --select 2-3 --dialog-file /dev/zero",
                    2,
                    "--dialog-file /dev/zero: larger than the 1048576 bytes a dialog script may have"},
        HostileCase{"SessionFromDevZero",
                    {},
                    "session /dev/zero",
                    2,
                    "/dev/zero: larger than the 1048576 bytes a session file may have"},
        // 80 KB of brackets once took 1.8 GB.
        HostileCase{"DeeplyNestedScore",
                    {{"deep.json", Nested(40000)}},
                    "show --score {dir}/deep.json",
                    2,
                    "arrays and objects nested more than 64 deep"},
        HostileCase{"NestedJustBelowTheCap",
                    {{"deep.json", Nested(64)}},
                    "show --score {dir}/deep.json",
                    2,
                    "deep.json: top level: expected an object"},
        HostileCase{"Utf16Score",
                    {{"u.json", std::string("{\0\"\0m\0", 6)}},
                    "show --score {dir}/u.json",
                    2,
                    "looks like UTF-16 text; save it as UTF-8"},
        HostileCase{"Utf16ScoreWithMark",
                    {{"u.json", std::string("\xFF\xFE{\0}\0", 6)}},
                    "show --score {dir}/u.json",
                    2,
                    "looks like UTF-16"},
        // Silent wrong input, refused.
        HostileCase{"SelectThatWraps",
                    {},
                    "run --select 4294967301-8 --start q=60 --stop q=90",
                    2,
                    "'4294967301' is not a measure number"},
        HostileCase{"EmptyOut",
                    {},
                    "run --select 2-3 --start q=60 --stop q=90 --out \"\"",
                    2,
                    "--out: an empty file name"},
        HostileCase{"EmptyPlotOfShow", {}, "show --plot \"\"", 2, "--plot: an empty file name"},
        HostileCase{"EmptyOutOfRecord",
                    {{"s.json", kEightMeasures}},
                    "record pfMS --score {dir}/s.json --out \"\"",
                    2,
                    "--out: an empty file name"},
        HostileCase{"EmptyDialog", {}, "run --select 2-3 --dialog \"\"", 2, "--dialog: an empty value"},
        HostileCase{"EmptyPlugin", {}, "--plugin \"\" info", 2, "--plugin: an empty file name"},
        HostileCase{
            "EmptySelect", {}, "run --select \"\" --start q=60 --stop q=90", 2, "--select: an empty value"},
        HostileCase{"DialogFileIsADirectory",
                    {},
                    "run --select 2-3 --dialog-file {dir}",
                    2,
                    "is a directory, not a dialog script"},
        HostileCase{"SessionIsADirectory", {}, "session {dir}", 2, "is a directory, not a session file"},
        HostileCase{"MidiIntoADirectory",
                    {},
                    "run --select 2-3 --start q=60 --stop q=90 --midi {dir}",
                    2,
                    "is not a regular file (a directory), so it is not replaced"},
        HostileCase{"MenuBarNegative", {}, "--menu-bar -2 info", 2, "--menu-bar '-2' is not a height"},
        HostileCase{"MenuBarNan", {}, "--menu-bar nan info", 2, "--menu-bar 'nan' is not a height"},
        HostileCase{"MenuBarHuge", {}, "--menu-bar 1e9 info", 2, "--menu-bar '1e9' is not a height"},
        HostileCase{"ScreenHuge", {}, "--screen 1e9x900+0+0 info", 2, "sizes run from 1 to 1000000 points"},
        HostileCase{"ScreenNan", {}, "--screen 1440x900+nan+0 info", 2, "positions lie within 1000000"},
        HostileCase{"NoScreens",
                    {{"s.json", R"({"measures": [4096], "screens": []})"}},
                    "run --score {dir}/s.json --select 1 --start q=60 --stop q=90",
                    2,
                    "/screens: no screen"},
        // Messages that name the real fault.
        HostileCase{"TempoWithSpaces",
                    {},
                    "run --select 2-3 --start \"q = 60\" --stop q=90",
                    2,
                    "'q = 60' has spaces"},
        HostileCase{"TempoWithTwoDots",
                    {},
                    "run --select 2-3 --start q..=60 --stop q=90",
                    2,
                    "'q..=60' has more than one dot"},
        HostileCase{"TempoOfZero",
                    {},
                    "run --select 2-3 --start q=0 --stop q=90",
                    2,
                    "'q=0': the count must be a positive number; the dialog takes 20 to 600"},
        HostileCase{"TempoTooLarge",
                    {},
                    "run --select 2-3 --start q=99999999999 --stop q=90",
                    2,
                    "'q=99999999999': the count is far too large"},
        HostileCase{
            "TempoOutOfRangeNamesTheField",
            {},
            "run --select 5-8 --dialog \"type 10 19; click 1\"",
            1,
            "moved the focus back to the start tempo (field 10), whose count must run from 20 to 600"},
        // A script that ends before OK: the focus in a field it typed into is no refusal.
        HostileCase{
            "ScriptEndsWithTheDialogOpen",
            {},
            "run --select 5-8 --dialog \"type 10 19\"",
            1,
            "the dialog did not accept the input (no more actions while dialog 20128 was still open)"},
        HostileCase{"SessionErrorNamesItsLine",
                    {{"session.txt", "# a comment\n--select 99 --start q=60 --stop q=90\n"}},
                    "session {dir}/session.txt",
                    2,
                    "{dir}/session.txt:2: --select 99:"}),
    [](const auto& info) { return std::string(info.param.name); });

// A module built with AddressSanitizer imports its runtime's symbols; a plain
// fxhost (which lacks the runtime) names the sanitizer instead of loading it,
// where the runtime would end the process with a status that reads as a
// cancel. The module here only carries the names, as such a module does.
TEST_F(FxhostCli, SanitizerModuleInAPlainHostIsNamed) {
  // The file starts with the ELF magic bytes but is no loadable module; its text only names two
  // AddressSanitizer symbols.
  const std::string module = Write("sanitized.so", std::string("\x7F"
                                                               "ELF not a module; imports __asan_init and "
                                                               "__asan_report_load8"));
  const auto run = Fxhost("--plugin " + module + " info");
  // The exit status is 2 either way; which message follows depends on whether this test binary was
  // built with AddressSanitizer.
  EXPECT_EQ(run.exit_code, 2);
#if defined(__SANITIZE_ADDRESS__)
  // This fxhost has the runtime: the module is tried, and refused as no module.
  EXPECT_TRUE(Has(run.err, "cannot load plug-in " + module)) << run.err;
#else
  EXPECT_TRUE(
      Has(run.err, "plug-in " + module + " was built with AddressSanitizer, which this fxhost was not"))
      << run.err;
#endif
}
