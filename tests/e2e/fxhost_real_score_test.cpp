// fxhost on real scores as a musician reads them: the layout the file
// encodes (pages, systems, staves) as the plug-in's score toolbox answers
// it, and regions given in beats.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/corpus_files.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct CliRun {
  int exit_code;
  std::string out;
  std::string err;
};

class FxhostRealScore : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    dir_ = fs::temp_directory_path() / ("fxhost_real_score_test_" + std::to_string(::getpid()) + "_" + name);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  CliRun Fxhost(const std::string& arguments) {
    const std::string errFile = (dir_ / "stderr.txt").string();
    const auto result = testsupport::RunProgram(std::string(FXHOST) + " --plugin " + PLUGIN_MODULE + " " +
                                                arguments + " 2>" + errFile + " </dev/null");
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    return CliRun{result.exit_code, result.output, text.str()};
  }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return In(name);
  }

  fs::path dir_;
};

// ---- the file's layout ------------------------------------------------------

// What the file encodes, counted by hand in it (and the page and system
// counts checked against Verovio's rendering with the encoded breaks):
// staves from <staves> of each part, systems from <print new-system>, pages
// from <print new-page>. Files that encode no break give only their staves.
struct CorpusLayout {
  const char* file;
  int measures;
  int staves;       // one instrument list slot each
  int systems = 0;  // 0: the file encodes no break
  int pages = 0;
  std::vector<int> systemsPerPage = {};
};

class CorpusLayoutTest : public FxhostRealScore, public testing::WithParamInterface<CorpusLayout> {};

TEST_P(CorpusLayoutTest, TheToolboxAnswersWhatTheFileEncodes) {
  const CorpusLayout& c = GetParam();
  CORPUS_FILE_OR_SKIP(path, c.file);
  const CliRun run = Fxhost("layout --score '" + path + "' --format json");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const json layout = json::parse(run.out);
  const json& counts = layout.at("counts");
  EXPECT_EQ(counts.at("measures"), c.measures);
  EXPECT_EQ(counts.at("staves"), c.staves);
  EXPECT_EQ(counts.at("instruments"), c.staves);
  EXPECT_EQ(counts.at("visibleInstruments"), c.staves);
  for (const json& system : layout.at("systems")) {
    EXPECT_EQ(system.at("result"), 0) << system.dump();
    EXPECT_EQ(system.at("visibleStaves"), c.staves) << system.dump();
  }
  if (c.systems == 0) return;
  EXPECT_EQ(counts.at("systems"), c.systems);
  EXPECT_EQ(counts.at("pages"), c.pages);
  std::vector<int> perPage;
  for (const json& page : layout.at("pages")) {
    perPage.push_back(page.at("lastSystem").get<int>() - page.at("firstSystem").get<int>() + 1);
  }
  EXPECT_EQ(perPage, c.systemsPerPage);
}

const CorpusLayout kCorpusLayouts[] = {
    // Two parts; systems at measures 1, 5, 10, 13 (a new page) and 15.
    {"BrookeWestSample.mxl", 17, 2, 5, 2, {3, 2}},
    // A string quartet, four parts; systems at measures 0, 4 and 8.
    {"Mozart_String_Quartet_in_G_K._387_1st_Mvmnt_excerpt.musicxml", 13, 4, 3, 1, {3}},
    // Systems at 1, 2, 4, 5 (page), 6, 7 (page), 8 (page).
    {"OSMD_Function_Test_System_and_Page_Breaks_4_pages.mxl", 8, 1, 7, 4, {3, 2, 1, 1}},
    // One system break, before measure 6.
    {"OSMD_function_test_metronome_marks.mxl", 6, 1, 2, 1, {2}},
    // No breaks encoded: two parts, and one part of two staves.
    {"ScottJoplin_The_Entertainer.xml", 92, 2},
    {"test_12-8-rhythm-overflow.musicxml", 3, 2},
    {"test_metronome_mark_with_pickup_measure.musicxml", 4, 2},
    {"HelloWorld.xml", 1, 1},
    {"test_measure_numbers_xml_starting_at_3_with_multirest.musicxml", 7, 1},
};

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusLayoutTest, testing::ValuesIn(kCorpusLayouts), [](const auto& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('.'));
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace
