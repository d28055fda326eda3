// A MusicXML score's layout as the host keeps it: staves of each part,
// hidden staves, system and page breaks, and the sizes the file gives.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/formats/musicxml/musicxml_score.h"
#include "tests/fxhost/formats/musicxml/musicxml_fixtures.h"

namespace {

using fxhost::musicxml::ImportMusicXml;
using namespace musicxml_fixtures;

// A tenth is two of the host's units at this scaling (a 7.05556 mm staff).
const std::string kScaling = "<scaling><millimeters>7.05556</millimeters><tenths>40</tenths></scaling>";

// The score with <defaults> holding these elements.
std::string WithDefaults(const std::string& score, const std::string& defaults) {
  std::string text = score;
  text.insert(text.find("<part-list>"), "<defaults>" + kScaling + defaults + "</defaults>");
  return text;
}

std::string Staves(int count) {
  return "<attributes><staves>" + std::to_string(count) + "</staves></attributes>";
}
std::string Hide(const std::string& number, const std::string& printObject = "no") {
  return "<attributes><staff-details" + (number.empty() ? std::string() : " number=\"" + number + "\"") +
         " print-object=\"" + printObject + "\"/></attributes>";
}
const std::string kNewSystem = "<print new-system=\"yes\"/>";
const std::string kNewPage = "<print new-page=\"yes\"/>";

// Measures of one whole note each, a quarter being one division.
std::vector<std::string> Measures(int count) {
  std::vector<std::string> measures(static_cast<std::size_t>(count), Note(4));
  measures[0] = "<attributes><divisions>1</divisions></attributes>" + measures[0];
  return measures;
}

struct LayoutCase {
  const char* name;
  std::string score;
  std::vector<std::uint16_t> staffFlags;  // one per staff of the score
  std::vector<int> systemStarts;          // the first measure of each system
  std::vector<int> systemsPerPage;
  std::vector<std::vector<int>> systemStaves;  // each system's list of staves; empty: every staff
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class MusicXmlLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(MusicXmlLayoutTest, FollowsTheFile) {
  const LayoutCase& c = GetParam();
  const auto score = ImportMusicXml(c.score, "t.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  ASSERT_TRUE(score->document->HasOwnLayout());
  const fxhost::LayoutModel& layout = score->document->Layout();
  EXPECT_EQ(layout.staffFlags, c.staffFlags);
  ASSERT_EQ(layout.instruments.size(), c.staffFlags.size());
  for (std::size_t slot = 0; slot < layout.instruments.size(); ++slot)
    EXPECT_EQ(layout.instruments[slot].staff, static_cast<std::int16_t>(slot + 1));
  std::vector<int> starts, perPage;
  for (const fxhost::LayoutSystem& system : layout.systems) starts.push_back(system.spec.firstMeasure);
  for (const fxhost::LayoutPage& page : layout.pages) perPage.push_back(page.systems);
  EXPECT_EQ(starts, c.systemStarts);
  EXPECT_EQ(perPage, c.systemsPerPage);
  EXPECT_EQ(layout.systems.back().spec.nextFirstMeasure, score->document->MeasureCount() + 1);
  for (std::size_t s = 0; s < c.systemStaves.size() && s < layout.systems.size(); ++s) {
    std::vector<int> staves;
    for (const EDTInstrumentUsed& entry : layout.systems[s].staves) staves.push_back(entry.staff);
    EXPECT_EQ(staves, c.systemStaves[s]) << "system " << s + 1;
  }
  EXPECT_TRUE(layout.AllLaidOut());
}

std::vector<std::string> TwoStaves() {
  std::vector<std::string> part = Measures(2);
  part[0] = Staves(2) + part[0];
  return part;
}
std::vector<std::string> HiddenSecondStaff() {
  std::vector<std::string> part = Measures(2);
  part[0] = Staves(2) + Hide("2") + part[0];
  return part;
}
std::vector<std::string> SecondStaffHiddenFromSystemTwo() {
  std::vector<std::string> part = Measures(3);
  part[0] = Staves(2) + part[0];
  part[1] = kNewSystem + Hide("2") + part[1];
  part[2] = kNewSystem + Hide("2", "yes") + part[2];
  return part;
}
std::vector<std::string> Breaks() {
  std::vector<std::string> part = Measures(5);
  part[1] = kNewSystem + part[1];
  part[2] = kNewPage + part[2];
  part[4] = kNewPage + part[4];
  return part;
}
// Measures 300 tenths wide on a page with 1000 tenths between its margins:
// three to a system.
std::string ByWidth() {
  std::string score = Partwise({Measures(10)});
  for (std::size_t at = score.find("<measure "); at != std::string::npos;
       at = score.find("<measure ", at + 1))
    score.insert(at + 9, "width=\"300\" ");
  return WithDefaults(
      score,
      "<page-layout><page-height>2000</page-height><page-width>1200</page-width>"
      "<page-margins><left-margin>100</left-margin><right-margin>100</right-margin>"
      "<top-margin>100</top-margin><bottom-margin>100</bottom-margin></page-margins></page-layout>");
}
// Systems of one staff (40 tenths) 100 apart, the first 60 below the top
// margin, on a page with 400 tenths between its margins: 60 + 40 = 100,
// then 140 each: three systems a page.
std::string ByHeight() {
  std::vector<std::string> part = Measures(7);
  for (std::size_t m = 1; m < part.size(); ++m) part[m] = kNewSystem + part[m];
  return WithDefaults(
      Partwise({part}),
      "<page-layout><page-height>600</page-height><page-width>1200</page-width>"
      "<page-margins><left-margin>100</left-margin><right-margin>100</right-margin>"
      "<top-margin>100</top-margin><bottom-margin>100</bottom-margin></page-margins></page-layout>"
      "<system-layout><system-distance>100</system-distance>"
      "<top-system-distance>60</top-system-distance></system-layout>");
}

const LayoutCase kLayoutCases[] = {
    {"OneStaff", Partwise({Measures(3)}), {0}, {1}, {1}, {}},
    {"TwoStavesInAPart", Partwise({TwoStaves()}), {0, 0}, {1}, {1}, {{1, 2}}},
    {"ThreeParts", Partwise({Measures(2), TwoStaves(), Measures(2)}), {0, 0, 0, 0}, {1}, {1}, {{1, 2, 3, 4}}},
    {"HiddenStaff", Partwise({HiddenSecondStaff()}), {0, 0x4000}, {1}, {1}, {{1, 2}}},
    {"HiddenPart",
     Partwise({Measures(2), {Hide("") + Measures(1)[0], Note(4)}, Measures(2)}),
     {0, 0x4000, 0},
     {1},
     {1},
     {}},
    {"StaffHiddenInOneSystem",
     Partwise({SecondStaffHiddenFromSystemTwo()}),
     {0, 0},
     {1, 2, 3},
     {3},
     {{1, 2}, {1}, {1, 2}}},
    {"SystemAndPageBreaks", Partwise({Breaks()}), {0}, {1, 2, 3, 5}, {2, 1, 1}, {}},
    {"BreaksOfAnyPart", Partwise({Measures(5), Breaks()}), {0, 0}, {1, 2, 3, 5}, {2, 1, 1}, {}},
    {"NoBreaksBrokenByWidth", ByWidth(), {0}, {1, 4, 7, 10}, {4}, {}},
    {"NoPageBreaksBrokenByHeight", ByHeight(), {0}, {1, 2, 3, 4, 5, 6, 7}, {3, 3, 1}, {}},
};

INSTANTIATE_TEST_SUITE_P(Scores, MusicXmlLayoutTest, testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicXmlLayoutGeometryTest, PageSystemAndStaffDistancesComeFromTheFile) {
  // Tenths at two units each. Part 2's staff stands 70 tenths below part 1's
  // (40 for the staff, 30 between) in system 1, 50 below in system 2.
  std::vector<std::string> first = Measures(2), second = Measures(2);
  first[0] =
      "<print><system-layout><system-margins><left-margin>30</left-margin><right-margin>5</right-margin>"
      "</system-margins><top-system-distance>80</top-system-distance></system-layout></print>" +
      first[0];
  first[1] = kNewSystem + first[1];
  second[0] = "<print><staff-layout><staff-distance>30</staff-distance></staff-layout></print>" + second[0];
  second[1] = "<print new-system=\"yes\"/>" + second[1];
  const std::string text =
      WithDefaults(Partwise({first, second}),
                   "<page-layout><page-height>1500</page-height><page-width>1000</page-width>"
                   "<page-margins type=\"both\"><left-margin>50</left-margin><right-margin>40</right-margin>"
                   "<top-margin>60</top-margin><bottom-margin>70</bottom-margin></page-margins></page-layout>"
                   "<system-layout><system-distance>90</system-distance></system-layout>"
                   "<staff-layout><staff-distance>10</staff-distance></staff-layout>");
  const auto score = ImportMusicXml(text, "t.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  const fxhost::LayoutModel& layout = score->document->Layout();
  ASSERT_EQ(layout.PageCount(), 1);
  const EDTPageSpec& page = layout.pages[0].spec;
  EXPECT_EQ(page.height, 3000);
  EXPECT_EQ(page.width, 2000);
  EXPECT_EQ(page.marginLeft, 100);
  EXPECT_EQ(page.marginRight, -80);
  EXPECT_EQ(page.marginTop, -120);
  EXPECT_EQ(page.marginBottom, 140);
  ASSERT_EQ(layout.SystemCount(), 2);
  const EDTStaffSystemSpec& one = layout.systems[0].spec;
  const EDTStaffSystemSpec& two = layout.systems[1].spec;
  EXPECT_EQ(one.left, 60);
  EXPECT_EQ(one.right, -10);
  EXPECT_EQ(one.distance, -160);  // the top system's distance from the top margin
  EXPECT_EQ(two.left, 0);
  EXPECT_EQ(two.distance, -180);
  EXPECT_EQ(one.bottom, -80);  // a staff is 40 tenths
  ASSERT_EQ(layout.systems[0].staves.size(), 2u);
  EXPECT_EQ(layout.systems[0].staves[1].offset, -140);
  EXPECT_EQ(layout.systems[1].staves[1].offset, -100);
  EXPECT_EQ(layout.instruments[1].offset, -140);
}

TEST(MusicXmlLayoutGeometryTest, StaffDistancesByStaffWithinThePart) {
  // A piano part whose second staff stands 20 tenths below its first (the
  // defaults, for staff 2 of any part), then a part whose staff keeps the
  // usual 60 tenths, except in system 2, where its print asks for 10.
  std::vector<std::string> piano = TwoStaves(), voice = Measures(2);
  piano[1] = kNewSystem + piano[1];
  voice[1] =
      "<print new-system=\"yes\"><staff-layout number=\"1\"><staff-distance>10</staff-distance>"
      "</staff-layout></print>" +
      voice[1];
  const std::string text =
      WithDefaults(Partwise({piano, voice}),
                   "<staff-layout number=\"2\"><staff-distance>20</staff-distance></staff-layout>");
  const auto score = ImportMusicXml(text, "t.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  const fxhost::LayoutModel& layout = score->document->Layout();
  ASSERT_EQ(layout.SystemCount(), 2);
  std::vector<std::int32_t> one, two;
  for (const EDTInstrumentUsed& entry : layout.systems[0].staves) one.push_back(entry.offset);
  for (const EDTInstrumentUsed& entry : layout.systems[1].staves) two.push_back(entry.offset);
  EXPECT_EQ(one, (std::vector<std::int32_t>{0, -120, -320}));
  EXPECT_EQ(two, (std::vector<std::int32_t>{0, -120, -220}));
}

TEST(MusicXmlLayoutGeometryTest, AbsurdNumbersStayInTheHostsRange) {
  // A page a billion tenths high and margins beyond 16 bits are held at the
  // largest the host's fields take; a staff count of a million is no count.
  std::vector<std::string> part = Measures(1);
  part[0] = "<attributes><staves>1000000</staves></attributes>" + part[0];
  const std::string text = WithDefaults(
      Partwise({part}),
      "<page-layout><page-height>1e300</page-height><page-width>-5</page-width>"
      "<page-margins><left-margin>1e9</left-margin><right-margin>nan</right-margin>"
      "<top-margin>-1e9</top-margin><bottom-margin>x</bottom-margin></page-margins></page-layout>");
  const auto score = ImportMusicXml(text, "t.musicxml");
  ASSERT_TRUE(score.ok()) << score.error();
  const fxhost::LayoutModel& layout = score->document->Layout();
  EXPECT_EQ(layout.StaffCount(), 1);
  ASSERT_EQ(layout.PageCount(), 1);
  EXPECT_EQ(layout.pages[0].spec.height, 1000000000);
  EXPECT_EQ(layout.pages[0].spec.width, 0);
  EXPECT_EQ(layout.pages[0].spec.marginLeft, 32767);
  EXPECT_EQ(layout.pages[0].spec.marginTop, 32767);
  EXPECT_EQ(layout.pages[0].spec.marginRight, fxhost::LayoutModel::DefaultPage().marginRight);
  EXPECT_EQ(layout.pages[0].spec.marginBottom, fxhost::LayoutModel::DefaultPage().marginBottom);
}

}  // namespace
