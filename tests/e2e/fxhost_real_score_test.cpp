// fxhost on real scores as a musician reads them: the layout the file
// encodes (pages, systems, staves) as the plug-in's score toolbox answers
// it, and regions given in beats.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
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

using FxhostRealScore = testsupport::FxhostTest;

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

// ---- regions in beats -------------------------------------------------------

// A pickup of one quarter (numbered 0), then a 4/4, a 3/4 and two 6/8
// measures, numbered 1 to 4; a quarter is one division.
std::string MetersScore() {
  const auto time = [](const char* beats, const char* type) {
    return std::string("<attributes><time><beats>") + beats + "</beats><beat-type>" + type +
           "</beat-type></time></attributes>";
  };
  const auto note = [](int divisions) {
    return "<note><pitch><step>C</step><octave>4</octave></pitch><duration>" + std::to_string(divisions) +
           "</duration></note>";
  };
  const std::vector<std::pair<std::string, std::string>> measures = {
      {"0", "<attributes><divisions>2</divisions></attributes>" + time("4", "4") + note(2)},
      {"1", note(8)},
      {"2", time("3", "4") + note(6)},
      {"3", time("6", "8") + note(6)},
      {"4", note(6)},
  };
  std::string text =
      "<?xml version=\"1.0\"?>\n<score-partwise version=\"4.0\"><part-list><score-part id=\"P1\">"
      "<part-name>P</part-name></score-part></part-list>\n<part id=\"P1\">\n";
  for (const auto& [number, body] : measures)
    text += "<measure number=\"" + number + "\"" + (number == "0" ? " implicit=\"yes\"" : "") + ">" + body +
            "</measure>\n";
  return text + "</part></score-partwise>\n";
}

struct BeatCase {
  const char* name;
  const char* select;
  int measure;            // the first record's measure (its index in the score)
  int position;           // EDU
  const char* beatShown;  // the table's beat column for it
};

class BeatRegionTest : public FxhostRealScore, public testing::WithParamInterface<BeatCase> {};

TEST_P(BeatRegionTest, WritesItsFirstRecordAtThatBeat) {
  const BeatCase& c = GetParam();
  const std::string score = Write("meters.musicxml", MetersScore());
  const std::string out = In("out.json");
  const CliRun run = Fxhost("run --score " + score + " --select '" + c.select +
                            "' --start q=60 --stop q=120 --after next --all --out " + out);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  std::ifstream file(out);
  const json written = json::parse(file);
  ASSERT_FALSE(written.at("tempo").empty());
  const json& first = written.at("tempo").front();
  EXPECT_EQ(first.at("measure"), c.measure);
  EXPECT_EQ(first.at("position"), c.position);
  // The table counts the beats the region was given in.
  char row[64];
  std::snprintf(row, sizeof row, "%9d %7s", c.position, c.beatShown);
  EXPECT_NE(run.out.find(row), std::string::npos) << "no row '" << row << "' in\n" << run.out;
}

const BeatCase kBeatCases[] = {
    {"FourFourBeatThree", "1.3-2", 2, 2048, "3.00"},
    {"FourFourBetweenBeats", "1.2+1/2-2", 2, 1536, "2.50"},
    {"ThreeFourBeatTwo", "2.2-3", 3, 1024, "2.00"},
    {"SixEightSecondDottedQuarter", "3.2-4.2", 4, 1536, "2.00"},
    {"SixEightAThirdOfTheFirstBeat", "3.1+1/3-4", 4, 512, "1.33"},
    {"PickupHalfwayThroughItsBeat", "0.1+1/2-1.1", 1, 512, "1.50"},
    {"ByIndexInBeats", "#5.2-#5.2+1/2", 5, 1536, "2.00"},
};

INSTANTIATE_TEST_SUITE_P(Meters, BeatRegionTest, testing::ValuesIn(kBeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedBeat {
  const char* name;
  const char* select;
  const char* says;
};

class RefusedBeatTest : public FxhostRealScore, public testing::WithParamInterface<RefusedBeat> {};

TEST_P(RefusedBeatTest, IsNamedInOneLineAndNothingIsWritten) {
  const RefusedBeat& c = GetParam();
  const std::string score = Write("meters.musicxml", MetersScore());
  const std::string out = In("out.json");
  const CliRun run = Fxhost("run --score " + score + " --select '" + c.select +
                            "' --start q=60 --stop q=120 --out " + out + " --midi " + In("out.mid"));
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find(std::string("--select ") + c.select + ": "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(In("out.mid")));
}

const RefusedBeat kRefusedBeats[] = {
    {"BeatFiveOfFourFour", "1.5-2", "beat 5 is not in measure 1 (#2), which lasts 4 beats (quarters)"},
    {"BeatThreeOfSixEight", "3.3-4",
     "beat 3 is not in measure 3 (#4), which lasts 2 beats (dotted quarters)"},
    {"PastThePickup", "0.2-1", "beat 2 is not in measure 0 (#1), which lasts 1 beat (quarters)"},
    {"EndPastTheMeasure", "2.1-2.4", "beat 4 is not in measure 2 (#3), which lasts 3 beats (quarters)"},
    {"BeatZero", "1.0-2", "'0' is not a beat"},
    {"FractionOfAWholeBeat", "1.2+2/2-2", "'2+2/2' is not a beat"},
    {"NoFraction", "1.2+1-2", "'2+1' is not a beat"},
    {"ASinglePoint", "1.2", "a single point is no region"},
    {"EndsBeforeItStarts", "1.3-1.2", "the region ends before it starts"},
};

INSTANTIATE_TEST_SUITE_P(Meters, RefusedBeatTest, testing::ValuesIn(kRefusedBeats),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
