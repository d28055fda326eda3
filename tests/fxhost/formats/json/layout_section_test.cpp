// The score file's layout section: the default layout of a score without
// one, what a section holds, its refusals, and files that read back as written.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "fxhost/formats/json/score_file.h"

namespace {

using fxhost::Document;
using fxhost::LayoutModel;
using fxhost::ParseScore;

// Eight measures; staff 2 hidden; system 2 holds measures 4 to 8 and only
// staff 1; page 2 not laid out yet.
constexpr const char* kScore = R"({"measures": ["4/4", "4/4", "4/4", "4/4", "4/4", "4/4", "4/4", "4/4"],
  "layout": {
    "staves": [{"flags": 0}, {"flags": 16384}],
    "instruments": [{"staff": 1}, {"staff": 2, "offset": -300, "fallback": 12}],
    "systems": [
      {"firstMeasure": 1, "nextFirstMeasure": 4, "percent": 80, "flags": 2},
      {"firstMeasure": 4, "nextFirstMeasure": 9, "top": -40, "reserved": 7, "staves": [{"staff": 1, "offset": 0}]}
    ],
    "pages": [{"systems": 1, "width": 2000}, {"systems": 1, "laidOut": false}, {"systems": 0}],
    "measureFlags": [{"measure": 5, "flags": 2048}],
    "unitCode": 3, "extractedPart": true,
    "view": {"pageView": false, "page": 2}
  }})";

// With no layout section the score gets a generated layout, and HasOwnLayout reports false for it.
TEST(LayoutFile, AScoreWithoutALayoutHasTheDefaultOne) {
  // The measures are given as durations rather than meters; nine of them leave a short last
  // system.
  const auto read =
      ParseScore(R"({"measures": [4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096]})", "s");
  ASSERT_TRUE(read.ok()) << read.error();
  const Document& score = *read;
  EXPECT_FALSE(score.HasOwnLayout());
  const LayoutModel& layout = score.Layout();
  // Nine measures in systems of four: 1-4, 5-8, 9; two systems a page.
  ASSERT_EQ(layout.SystemCount(), 3);
  // nextFirstMeasure is one past a system's last measure, so a system holding only measure 9 gives
  // 9 and 10.
  EXPECT_EQ(layout.systems[2].spec.firstMeasure, 9);
  EXPECT_EQ(layout.systems[2].spec.nextFirstMeasure, 10);
  ASSERT_EQ(layout.PageCount(), 2);
  // firstSystem counts from 1: page 2 starts at system 3 because page 1 holds systems 1 and 2.
  EXPECT_EQ(layout.pages[0].spec.firstSystem, 1);
  EXPECT_EQ(layout.pages[1].spec.firstSystem, 3);
  // The default has one staff, and each system's staff list holds it.
  EXPECT_EQ(layout.StaffCount(), 1);
  EXPECT_EQ(layout.systems[1].staves.size(), 1u);
  // Left out when written while nothing changed it.
  EXPECT_EQ(fxhost::ScoreToJson(score).find("layout"), std::string::npos);

  // An empty score has no systems but still one page, whose firstSystem is -1, the same value page
  // 3 of kScore gets for holding no systems.
  const auto empty = ParseScore(R"({"measures": []})", "s");
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_EQ(empty->Layout().SystemCount(), 0);
  ASSERT_EQ(empty->Layout().PageCount(), 1);
  EXPECT_EQ(empty->Layout().pages[0].spec.firstSystem, -1);
}

TEST(LayoutFile, ASectionGivesStavesListsSystemsPagesAndOptions) {
  // In kScore the first system holds measures 1 to 3 and the second 4 to 8; the pages hold 1, 1
  // and 0 systems.
  const auto read = ParseScore(kScore, "score.json");
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_TRUE(read->HasOwnLayout());
  const LayoutModel& layout = read->Layout();
  // The 16384 written in the file reads back as the 0x4000 bit.
  EXPECT_EQ(layout.staffFlags, (std::vector<std::uint16_t>{0, 0x4000}));
  ASSERT_EQ(layout.instruments.size(), 2u);
  EXPECT_EQ(std::int32_t{layout.instruments[1].offset}, -300);  // copied: a packed field
  EXPECT_EQ(layout.instruments[1].fallback, 12);
  // System 1 takes the score's list; fields left out take the defaults.
  EXPECT_EQ(layout.systems[0].staves.size(), 2u);
  EXPECT_EQ(layout.systems[0].spec.percent, 80);
  EXPECT_EQ(layout.systems[0].spec.bottom, LayoutModel::DefaultSystem().bottom);
  EXPECT_EQ(layout.systems[1].staves.size(), 1u);
  // Copied into int32_t for the same reason as offset: EXPECT_EQ takes its arguments by reference.
  EXPECT_EQ(std::int32_t{layout.systems[1].spec.reserved}, 7);
  EXPECT_EQ(layout.pages[0].spec.firstSystem, 1);
  EXPECT_EQ(std::int32_t{layout.pages[0].spec.width}, 2000);
  EXPECT_EQ(layout.pages[1].spec.firstSystem, 0);  // not laid out yet
  // A page that holds zero systems gets -1.
  EXPECT_EQ(layout.pages[2].spec.firstSystem, -1);
  // The page stored as 0 still resolves to system 2, the one after the single system on page 1.
  EXPECT_EQ(layout.LaidOutFirstSystem(2), 2);
  // measureFlags is keyed by measure number; at() throws if measure 5 is missing, which fails the
  // test.
  EXPECT_EQ(layout.measureFlags.at(5), 2048u);
  EXPECT_EQ(layout.unitCode, 3);
  EXPECT_TRUE(layout.extractedPart);
  EXPECT_FALSE(layout.avoidCollisions);
  EXPECT_FALSE(layout.pageView);
  // Both pageView and currentPage come from the view object.
  EXPECT_EQ(layout.currentPage, 2);
}

// A parsed score is written, read again and written again.
TEST(LayoutFile, WrittenFilesReadBackUnchanged) {
  const auto read = ParseScore(kScore, "score.json");
  ASSERT_TRUE(read.ok()) << read.error();
  const std::string written = fxhost::ScoreToJson(*read);
  const auto again = ParseScore(written, "written.json");
  ASSERT_TRUE(again.ok()) << again.error() << "\n" << written;
  // The second write is compared with the first, not with kScore, so the writer may choose its own
  // formatting and key order.
  EXPECT_EQ(fxhost::ScoreToJson(*again), written);

  // A default layout that a plug-in changed is written as the score's own.
  Document score(std::vector<std::int32_t>(32767, 4096));
  score.MutableLayout().pages.back().spec.percent = 50;
  const std::string big = fxhost::ScoreToJson(score);
  const auto bigAgain = ParseScore(big, "big.json");
  ASSERT_TRUE(bigAgain.ok()) << bigAgain.error();
  // The last system runs to measure 32767: one past it, 32768, is kept in 16 bits.
  EXPECT_EQ(static_cast<std::uint16_t>(bigAgain->Layout().systems.back().spec.nextFirstMeasure), 32768);
  // The large file must also write back to identical text.
  EXPECT_EQ(fxhost::ScoreToJson(*bigAgain), big);
}

// The layout value of each refusal case is spliced into an eight-measure score. The expected error
// gives the file name, a JSON pointer to the offending value, and the reason.
struct RefusalCase {
  const char* name;
  const char* layout;  // the section's value, in a score of eight measures
  const char* message;
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class LayoutRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LayoutRefused, WithTheFileAndThePlace) {
  // Each measure is given as the number 1; only the count of eight matters to the layout checks.
  const std::string text =
      std::string(R"({"measures": [1, 1, 1, 1, 1, 1, 1, 1], "layout": )") + GetParam().layout + "}";
  const auto read = ParseScore(text, "score.json");
  // ASSERT stops the test before error() is read on a read that succeeded.
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), GetParam().message);
}

// Two systems covering measures 1 to 4 and 5 to 8 without gap: a valid base for the cases that
// test pages, staves and other keys.
#define SYSTEMS_1_4_5_8 \
  R"("systems": [{"firstMeasure": 1, "nextFirstMeasure": 5}, {"firstMeasure": 5, "nextFirstMeasure": 9}])"

// Systems must start at measure 1, follow one another with no gap or overlap, stay inside the
// score and cover it to the end. Pages must exist and account for every system, and no more than
// that. Staff numbers must exist. Pointer indexes count from 0 while the messages count from 1, so
// /layout/systems/1 names system 2. For a system starting at measure 1, nextFirstMeasure must lie
// from 2 to 32768.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutRefused,
    ::testing::Values(
        RefusalCase{
            "SystemsOverlap",
            R"({"systems": [{"firstMeasure": 1, "nextFirstMeasure": 5}, {"firstMeasure": 3, "nextFirstMeasure": 9}],
                        "pages": [{"systems": 2}]})",
            "score.json: /layout/systems/1/firstMeasure: system 2 starts at measure 3, inside system 1 "
            "(measures 1 to 4): staff systems must not overlap"},
        RefusalCase{
            "MeasuresBetweenSystems",
            R"({"systems": [{"firstMeasure": 1, "nextFirstMeasure": 4}, {"firstMeasure": 5, "nextFirstMeasure": 9}],
                        "pages": [{"systems": 2}]})",
            "score.json: /layout/systems/1/firstMeasure: system 2 starts at measure 5: measure 4 stands on "
            "no system"},
        RefusalCase{
            "FirstSystemLate",
            R"({"systems": [{"firstMeasure": 3, "nextFirstMeasure": 9}], "pages": [{"systems": 1}]})",
            "score.json: /layout/systems/0/firstMeasure: system 1 starts at measure 3: measures 1 to 2 "
            "stand on no system"},
        RefusalCase{
            "SystemBeyondTheScore",
            R"({"systems": [{"firstMeasure": 1, "nextFirstMeasure": 12}], "pages": [{"systems": 1}]})",
            "score.json: /layout/systems/0/nextFirstMeasure: system 1 runs to measure 11, beyond the "
            "score's 8 measures"},
        RefusalCase{
            "EmptySystem",
            R"({"systems": [{"firstMeasure": 1, "nextFirstMeasure": 1}], "pages": [{"systems": 1}]})",
            "score.json: /layout/systems/0/nextFirstMeasure: expected an integer from 2 to 32768, found 1"},
        RefusalCase{"ScoreNotCovered",
                    R"({"systems": [{"firstMeasure": 1, "nextFirstMeasure": 5}], "pages": [{"systems": 1}]})",
                    "score.json: /layout/systems: measures 5 to 8 of the score stand on no staff system"},
        RefusalCase{
            "PageBeyondTheSystems", "{" SYSTEMS_1_4_5_8 R"(, "pages": [{"systems": 1}, {"systems": 2}]})",
            "score.json: /layout/pages/1/systems: page 2 would hold systems 2 to 3, but the layout has "
            "staff systems 1 to 2"},
        RefusalCase{"SystemOnNoPage", "{" SYSTEMS_1_4_5_8 R"(, "pages": [{"systems": 1}, {"systems": 0}]})",
                    "score.json: /layout/pages: staff system 2 stands on no page"},
        RefusalCase{"NegativeCount", "{" SYSTEMS_1_4_5_8 R"(, "pages": [{"systems": -1}]})",
                    "score.json: /layout/pages/0/systems: expected an integer from 0 to 32767, found -1"},
        RefusalCase{"NoPage", "{" SYSTEMS_1_4_5_8 R"(, "pages": []})",
                    "score.json: /layout/pages: expected at least one of pages, found none"},
        RefusalCase{
            "EntryForAMissingStaff", "{" SYSTEMS_1_4_5_8 R"(, "pages": [{"systems": 2}], "staves": [{}, {}],
                       "instruments": [{"staff": 1}, {"staff": 3}]})",
            "score.json: /layout/instruments/1/staff: staff 3 does not exist: the layout has staves 1 to 2"},
        RefusalCase{
            "SystemEntryForAMissingStaff",
            R"({"systems": [{"firstMeasure": 1, "nextFirstMeasure": 9, "staves": [{"staff": 2}]}],
                        "pages": [{"systems": 1}]})",
            "score.json: /layout/systems/0/staves/0/staff: staff 2 does not exist: the layout has only "
            "staff 1"},
        RefusalCase{"NoStaves", "{" SYSTEMS_1_4_5_8 R"(, "pages": [{"systems": 2}], "staves": []})",
                    "score.json: /layout/staves: expected at least one of staves, found none"},
        RefusalCase{"StaffFlagsTooLarge",
                    "{" SYSTEMS_1_4_5_8 R"(, "pages": [{"systems": 2}], "staves": [{"flags": 65536}]})",
                    "score.json: /layout/staves/0/flags: expected an integer from 0 to 65535, found 65536"},
        RefusalCase{"MissingPages", "{" SYSTEMS_1_4_5_8 "}", "score.json: /layout: missing key \"pages\""},
        RefusalCase{
            "MeasureFlagsBeyondTheScore",
            "{" SYSTEMS_1_4_5_8
            R"(, "pages": [{"systems": 2}], "measureFlags": [{"measure": 9, "flags": 1}]})",
            "score.json: /layout/measureFlags/0/measure: measure 9 is not in the score (it has 8 measures)"},
        RefusalCase{
            "MeasureFlagsTwice",
            "{" SYSTEMS_1_4_5_8
            R"(, "pages": [{"systems": 2}], "measureFlags": [{"measure": 2, "flags": 1}, {"measure": 2, "flags": 3}]})",
            "score.json: /layout/measureFlags/1/measure: measure 2 is listed twice"},
        RefusalCase{"ViewOfAMissingPage",
                    "{" SYSTEMS_1_4_5_8 R"(, "pages": [{"systems": 2}], "view": {"page": 2}})",
                    "score.json: /layout/view/page: expected an integer from 1 to 1, found 2"},
        RefusalCase{
            "UnknownKey", "{" SYSTEMS_1_4_5_8 R"(, "pages": [{"systems": 2}], "page": []})",
            "score.json: /layout/page: unknown key \"page\" for a layout (expected one of: staves, "
            "instruments, systems, pages, measureFlags, unitCode, extractedPart, avoidCollisions, view)"},
        RefusalCase{"NotAnObject", "[]",
                    "score.json: /layout: expected a layout {\"staves\", \"systems\", \"pages\", "
                    "...}, found an array"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
