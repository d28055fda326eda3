// Writing new tempo records into a part other than the first: the steps are
// counted in that part's own divisions, every other part stays as it was,
// and reading the file back gives the same records.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/formats/musicxml/musicxml_score.h"
#include "tests/fxhost/formats/musicxml/musicxml_fixtures.h"

namespace {

using fxhost::musicxml::ExportMusicXml;
using fxhost::musicxml::ImportedScore;
using fxhost::musicxml::ImportMusicXml;
using namespace musicxml_fixtures;

ImportedScore Import(const std::string& text) {
  auto score = ImportMusicXml(text, "t.musicxml");
  EXPECT_TRUE(score.ok()) << score.error();
  return std::move(score.value());
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The text of part "P<number>", from its start tag to its end tag.
std::string PartText(const std::string& text, int number) {
  const std::size_t start = text.find("<part id=\"P" + std::to_string(number) + "\">");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find("</part>", start) - start);
}

void Add(fxhost::Document& document, int measure, std::int32_t position, std::int32_t tempo) {
  document.InsertTempoRecord(static_cast<std::uint16_t>(measure), -1, EDTTempo{position, tempo, 1000});
}

struct PartCase {
  const char* name;
  std::vector<std::vector<std::string>> parts;
  std::size_t part;  // 0-based
  std::vector<Record> added;
};
void PrintTo(const PartCase& c, std::ostream* out) { *out << c.name; }

class PartExport : public testing::TestWithParam<PartCase> {};

TEST_P(PartExport, NewRecordsGoIntoThePartAskedForAndReadBack) {
  const PartCase& c = GetParam();
  const std::string text = Partwise(c.parts);
  ImportedScore score = Import(text);
  const std::vector<Record> before = Records(*score.document);
  for (const Record& r : c.added) Add(*score.document, r.measure, r.position, r.tempo);
  const auto exported = ExportMusicXml(*score.source, *score.document, false, c.part);
  ASSERT_TRUE(exported.ok()) << exported.error();
  EXPECT_TRUE(exported->warnings.empty()) << exported->warnings.front();
  const std::string& written = exported->bytes;
  for (int number = 1; number <= static_cast<int>(c.parts.size()); ++number) {
    if (static_cast<std::size_t>(number) == c.part + 1) {
      EXPECT_EQ(Count(PartText(written, number), "<sound tempo="),
                Count(PartText(text, number), "<sound tempo=") + c.added.size())
          << written;
    } else {
      EXPECT_EQ(PartText(written, number), PartText(text, number)) << "part " << number;
    }
  }
  const ImportedScore back = Import(written);
  EXPECT_EQ(Records(*back.document), Records(*score.document));
  for (int m = 1; m <= score.document->MeasureCount(); ++m)
    EXPECT_EQ(back.document->MeasureDuration(m), score.document->MeasureDuration(m)) << "measure " << m;
  EXPECT_EQ(before.size() + c.added.size(), Records(*back.document).size());
}

const std::string k44 = Attributes(4, "4", "4");

const PartCase kPartCases[] = {
    // A quarter is 4 divisions in the first part and 3 in the second: a step of a
    // sixteenth there needs divisions refined for it, and given back after it.
    {"OtherDivisions",
     {{k44 + Note(16), Note(16)}, {Attributes(3, "4", "4") + Note(6) + Note(6), Note(12)}},
     1,
     {{1, 256, 134217}, {2, 0, 140000}, {2, 2048 + 256, 150000}}},
    // The second part's divisions, given in its first measure only, still count in its third.
    {"DivisionsCarriedOver",
     {{k44 + Note(16), Note(16), Note(16)}, {Attributes(2, "4", "4") + Note(8), Note(8), Note(4) + Note(4)}},
     1,
     {{3, 1024, 120000}, {3, 2048, 125000}}},
    // Two staves: the record lands where the second staff's notes begin, after the backup.
    {"TwoStavesWithBackup",
     {{k44 + Note(16)}, {k44 + Note(8) + Note(8) + Backup(16) + Note(16)}},
     1,
     {{1, 2048, 130000}}},
    // A mark of the first part's stays where it is; the new record goes to the third part.
    {"ThirdPartBesideAMark",
     {{k44 + SoundDirection("100") + Note(16)}, {k44 + Note(16)}, {k44 + Note(4) + Note(12)}},
     2,
     {{1, 1024, 125000}}},
};

INSTANTIATE_TEST_SUITE_P(MusicXml, PartExport, testing::ValuesIn(kPartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicXmlPartExport, RecordsPastTheEndOfAShortPartGoIntoTheFirstPart) {
  // The importer reads the short part as it is and warns of it.
  const std::string text = Partwise({{k44 + Note(16), Note(16)}, {k44 + Note(16)}});
  ImportedScore score = Import(text);
  Add(*score.document, 1, 0, 120000);
  Add(*score.document, 2, 1024, 130000);
  const auto exported = ExportMusicXml(*score.source, *score.document, false, 1);
  ASSERT_TRUE(exported.ok()) << exported.error();
  ASSERT_EQ(exported->warnings.size(), 1u);
  EXPECT_EQ(exported->warnings[0],
            "1 tempo record lies past the last measure of part 2 (P2, \"P\"); written into the first part "
            "instead");
  EXPECT_EQ(Count(PartText(exported->bytes, 1), "<sound tempo="), 1u) << exported->bytes;
  EXPECT_EQ(Count(PartText(exported->bytes, 2), "<sound tempo="), 1u) << exported->bytes;
  EXPECT_EQ(Records(*Import(exported->bytes).document), Records(*score.document));
}

TEST(MusicXmlPartExport, APartThatPrintsNoStaffIsNamedWithTheTopPartShown) {
  const std::string hidden =
      "\n      <attributes><divisions>4</divisions><staves>2</staves>"
      "<staff-details number=\"1\" print-object=\"no\"/><staff-details number=\"2\" "
      "print-object=\"no\"/></attributes>";
  const std::string halfHidden =
      "\n      <attributes><divisions>4</divisions><staves>2</staves>"
      "<staff-details number=\"2\" print-object=\"no\"/></attributes>";
  ImportedScore score = Import(Partwise({{hidden + Note(16)}, {halfHidden + Note(16)}}));
  Add(*score.document, 1, 1024, 120000);
  const auto intoHidden = ExportMusicXml(*score.source, *score.document, false, 0);
  ASSERT_TRUE(intoHidden.ok());
  ASSERT_EQ(intoHidden->warnings.size(), 1u);
  EXPECT_EQ(intoHidden->warnings[0],
            "part 1 (P1, \"P\") prints none of its staves, so engravers show no tempo marks written into it; "
            "the top part shown is part 2 (P2, \"P\")");
  // A part with one of its staves shown is shown.
  const auto intoShown = ExportMusicXml(*score.source, *score.document, false, 1);
  ASSERT_TRUE(intoShown.ok());
  EXPECT_TRUE(intoShown->warnings.empty());
  // Nothing written, nothing to say.
  const ImportedScore unchanged = Import(Partwise({{hidden + Note(16)}, {halfHidden + Note(16)}}));
  const auto nothing = ExportMusicXml(*unchanged.source, *unchanged.document, false, 0);
  ASSERT_TRUE(nothing.ok());
  EXPECT_TRUE(nothing->warnings.empty());
}

TEST(MusicXmlPartExport, PartsAreListedInScoreOrderWithTheirNames) {
  std::string text = Partwise({{k44 + Note(16)}, {k44 + Note(16)}});
  text.replace(text.find("<part-name>P</part-name>"), 24, "<part-name>Violin\n  I</part-name>");
  const ImportedScore score = Import(text);
  const auto parts = fxhost::musicxml::ListParts(*score.source);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].id, "P1");
  EXPECT_EQ(parts[0].name, "Violin I");
  EXPECT_EQ(parts[1].id, "P2");
  EXPECT_TRUE(parts[1].shown);
}

}  // namespace
