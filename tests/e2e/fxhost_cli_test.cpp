// fxhost as a user runs it: the built program, the built plug-in, the demo
// score or score files, and the exit status and output a user sees.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/frame/module_test_support.h"

namespace {

namespace fs = std::filesystem;

struct CliRun {
  int exit_code;
  std::string out;  // standard output
  std::string err;  // standard error
};

class FxhostCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("fxhost_cli_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  CliRun Fxhost(const std::string& arguments) {
    const std::string err_file = (dir_ / "stderr.txt").string();
    const auto result = testsupport::RunProgram(std::string(FXHOST) + " --plugin " + PLUGIN_MODULE + " " +
                                                arguments + " 2>" + err_file + " </dev/null");
    std::ifstream err(err_file);
    std::stringstream text;
    text << err.rdbuf();
    return CliRun{result.exit_code, result.output, text.str()};
  }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  fs::path dir_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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
  EXPECT_TRUE(Has(run.out, "   +     13         0    1.00      134217     120.0")) << run.out;
  std::ifstream svg(dir_ / "demo.svg");
  std::string first_line;
  std::getline(svg, first_line);
  EXPECT_EQ(first_line.rfind("<svg", 0), 0u);
}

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
  const auto run = Fxhost("run --select 5-8 --dialog \"type 10 60; click 2\"");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Has(run.out, "result 1")) << run.out;  // the plug-in had a region either way
  EXPECT_TRUE(Has(run.out, "closed with Cancel")) << run.out;
  EXPECT_TRUE(Has(run.out, "Removed 0 tempo records, wrote 0 tempo records.")) << run.out;
}

TEST_F(FxhostCli, RemoveAnswersYesAndCancels) {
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
  const auto same = Fxhost("run --select 5-8 --start q=120 --stop h=60");
  EXPECT_EQ(same.exit_code, 1);
  EXPECT_TRUE(Has(same.out, "Message box [ok, style 0x0] \"Start tempo is the same as stop tempo.\" -> ok"))
      << same.out;
  const auto range = Fxhost("run --select 5-8 --start q=19 --stop q=601");
  EXPECT_EQ(range.exit_code, 1);
  EXPECT_TRUE(Has(range.out, "Removed 0 tempo records, wrote 0 tempo records.")) << range.out;
  // Both are out of range; the plug-in checks the start first.
  EXPECT_TRUE(Has(range.err, "kept the focus on the start tempo")) << range.err;
  const auto stop_only = Fxhost("run --select 5-8 --start q=60 --stop q=601");
  EXPECT_EQ(stop_only.exit_code, 1);
  EXPECT_TRUE(Has(stop_only.err, "kept the focus on the stop tempo")) << stop_only.err;
}

struct UsageCase {
  const char* name;
  const char* arguments;
  const char* says;
};

class FxhostUsage : public FxhostCli, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(FxhostUsage, ExitsTwoWithOneLineSayingWhatToDo) {
  const auto run = Fxhost(GetParam().arguments);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(Has(run.err, GetParam().says)) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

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

TEST_F(FxhostCli, PluginLackingAnEntryPointIsNamed) {
  // The platform library is a loadable module without any entry point.
  const auto run =
      testsupport::RunProgram(std::string(FXHOST) + " --plugin " + PLATFORM_LIBRARY + " info 2>&1");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(Has(run.output, std::string("plug-in ") + PLATFORM_LIBRARY + " lacks the entry point main"))
      << run.output;
}

TEST_F(FxhostCli, OutputDocumentReadsBackAndInputIsNotOverwritten) {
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
  EXPECT_EQ(std::count(again.out.begin(), again.out.end(), '{') - 1, 29) << again.out;
}

struct VersionCase {
  const char* name;
  const char* host;
  const char* negotiated;
  const char* flags;
};

class FxhostVersions : public FxhostCli, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(FxhostVersions, InfoShowsNegotiationAndInitFlags) {
  const auto run = Fxhost(std::string("--host-version ") + GetParam().host + " info");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, std::string("Negotiated      ") + GetParam().negotiated)) << run.out;
  EXPECT_TRUE(Has(run.out, std::string("flags byte ") + GetParam().flags)) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Hosts, FxhostVersions,
                         ::testing::Values(VersionCase{"Current", "0x1B200000", "0x1B200000", "0x01"},
                                           VersionCase{"Newer", "0x20000000", "0x1B200000", "0x01"},
                                           VersionCase{"TopBitSet", "0x80000000", "0x1B200000", "0x00"},
                                           VersionCase{"Older", "0x19000000", "0x1A200000", "0x01"},
                                           VersionCase{"VeryOld", "0x0B000000", "0x1A200000", "0x00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FxhostCli, ExtEntryPointsBehaveTheSame) {
  const auto run = Fxhost("--entry ext run --select 5-8 --start q=60 --stop q=90");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "closed with OK")) << run.out;
}

}  // namespace
