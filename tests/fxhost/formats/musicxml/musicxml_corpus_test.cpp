// The real scores of the corpus: what reading each one finds, and a round
// trip through an accelerando written over the whole score (a record every
// 256 EDU, as the plug-in writes them at fast tempos, and a closing record
// after the score): reading the export back gives the same measures and
// records, and every note of the file is unchanged.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "fxhost/formats/musicxml/musicxml_score.h"
#include "fxhost/formats/musicxml/mxl_archive.h"
#include "fxhost/formats/musicxml/text_encoding.h"
#include "tests/fxhost/formats/musicxml/musicxml_fixtures.h"
#include "tests/support/corpus_files.h"

namespace {

using fxhost::musicxml::ImportMusicXml;
using fxhost::musicxml::ReadMusicXmlFile;
using musicxml_fixtures::Record;
using musicxml_fixtures::Records;

struct CorpusCase {
  const char* file;
  int measures;
  std::vector<std::pair<int, std::int32_t>> lengths;  // (measure, EDU) worth checking; the rest are `usual`
  std::int32_t usual;
  std::vector<Record> records;
  std::vector<std::string> numbers;  // the first printed measure numbers
};

// Real tempos (the plug-in's conversion of a quarter count): 40 44739, 60 67108, 72 80530,
// 80 89478, 84 93952, 100 111848, 102 114085, 110 123032, 120 134217, 160 178956, 240 268435.
const CorpusCase kCorpus[] = {
    {"HelloWorld.xml", 1, {}, 4096, {}, {"1"}},
    // A pickup of one eighth (measure "0"), then 4/4.
    {"Mozart_String_Quartet_in_G_K._387_1st_Mvmnt_excerpt.musicxml",
     13,
     {{1, 512}},
     4096,
     {{1, 0, 111848}},
     {"0", "1", "2"}},
    // Three parts mark q=72 at the start: one record. Measure number 20 is printed twice (two endings).
    {"ScottJoplin_The_Entertainer.xml", 92, {}, 2048, {{1, 0, 80530}}, {"1", "2", "3"}},
    {"test_12-8-rhythm-overflow.musicxml", 3, {}, 6144, {}, {"1", "2", "3"}},
    // 24 + 24 + 8 + 8 + 8 divisions at 24 a quarter: three quarters.
    {"test_UTF16LEBOM_decoding_nested_tuplet.musicxml", 1, {}, 3072, {}, {"1"}},
    {"test_measure_numbers_xml_starting_at_3_with_multirest.musicxml", 7, {}, 4096, {}, {"3", "4", "5"}},
    // A half-note pickup; then measures whose two staves' whole rests follow each other without a
    // <backup>: overfull, 8 quarters each, as other programs read them too. Metronome marks only.
    {"test_metronome_mark_with_pickup_measure.musicxml",
     4,
     {{1, 2048}},
     8192,
     {{1, 0, 67108}, {2, 0, 123032}, {3, 0, 134217}},
     {"0", "1", "2"}},
    // A pickup of one quarter in 3/4.
    {"test_pickup_measure_double_rhythm.xml", 2, {{1, 1024}}, 3072, {{1, 0, 134217}}, {"1", "2"}},
    {"test_swing_and_complex_metronome_markings.musicxml", 1, {}, 4096, {{1, 0, 114085}}, {"1"}},
    {"BrookeWestSample.mxl", 17, {}, 4096, {{1, 0, 93952}}, {"1", "2", "3"}},
    {"OSMD_Function_Test_System_and_Page_Breaks_4_pages.mxl", 8, {}, 4096, {}, {"1", "2", "3"}},
    // Sound tempos 79.9998 (which is q=80 in the host's units), 120 (a dotted quarter at 80), 160, 240,
    // 40, 60.
    {"OSMD_function_test_metronome_marks.mxl",
     6,
     {},
     4096,
     {{1, 0, 89478}, {2, 0, 134217}, {3, 0, 178956}, {4, 0, 268435}, {5, 0, 44739}, {6, 0, 67108}},
     {"1", "2", "3"}},
    {"test_mxl_with_utf-16_xml.mxl", 1, {}, 4096, {}, {"1"}},
};

class CorpusTest : public testing::TestWithParam<CorpusCase> {};

std::string Name(const testing::TestParamInfo<CorpusCase>& info) {
  std::string name;
  for (const char* c = info.param.file; *c != '\0' && *c != '.'; ++c) name += std::isalnum(*c) ? *c : '_';
  return name;
}

TEST_P(CorpusTest, ReadsMeasuresAndTempoMarks) {
  const CorpusCase& c = GetParam();
  CORPUS_FILE_OR_SKIP(path, c.file);
  const auto score = ReadMusicXmlFile(path);
  ASSERT_TRUE(score.ok()) << score.error();
  const fxhost::Document& document = *score->document;
  ASSERT_EQ(document.MeasureCount(), c.measures);
  for (int m = 1; m <= c.measures; ++m) {
    std::int32_t expected = c.usual;
    for (const auto& [measure, length] : c.lengths) {
      if (measure == m) expected = length;
    }
    EXPECT_EQ(document.MeasureDuration(m), expected) << "measure #" << m;
  }
  EXPECT_EQ(Records(document), c.records);
  for (std::size_t i = 0; i < c.numbers.size(); ++i) EXPECT_EQ(score->measureNumbers[i], c.numbers[i]);
  EXPECT_TRUE(score->warnings.empty()) << score->warnings.front();
}

// The notes of a file, each as its element's text, in document order.
std::vector<std::string> Notes(const std::string& bytes) {
  std::string xml = bytes;
  if (fxhost::musicxml::LooksLikeZip(bytes)) xml = fxhost::musicxml::ReadMxlRootFile(bytes)->bytes;
  pugi::xml_document document;
  EXPECT_TRUE(document.load_buffer(xml.data(), xml.size()));
  std::vector<std::string> notes;
  for (const pugi::xpath_node& note : document.select_nodes("//note")) {
    std::ostringstream text;
    note.node().print(text, "", pugi::format_raw);
    notes.push_back(text.str());
  }
  return notes;
}

TEST_P(CorpusTest, AnAccelerandoRoundTrips) {
  const CorpusCase& c = GetParam();
  CORPUS_FILE_OR_SKIP(path, c.file);
  std::ifstream in(path, std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto score = ImportMusicXml(original, path);
  ASSERT_TRUE(score.ok()) << score.error();
  fxhost::Document& document = *score->document;
  document.ClearTempoRecords();
  std::int32_t tempo = 67108;  // q=60, rising by a little more than q=0.1 a step
  for (int m = 1; m <= document.MeasureCount(); ++m) {
    for (std::int32_t p = 0; p < document.MeasureDuration(m); p += 256, tempo += 150) {
      document.InsertTempoRecord(static_cast<std::uint16_t>(m), -1, EDTTempo{p, tempo, 1000});
    }
  }
  document.InsertTempoRecord(static_cast<std::uint16_t>(document.MeasureCount() + 1), -1,
                             EDTTempo{0, tempo, 1000});
  for (bool compressed : {false, true}) {
    const auto exported = fxhost::musicxml::ExportMusicXml(*score->source, document, compressed);
    ASSERT_TRUE(exported.ok()) << exported.error();
    EXPECT_EQ(fxhost::musicxml::LooksLikeZip(exported->bytes), compressed);
    const auto again = ImportMusicXml(exported->bytes, "exported");
    ASSERT_TRUE(again.ok()) << again.error();
    ASSERT_EQ(again->document->MeasureCount(), document.MeasureCount());
    for (int m = 1; m <= document.MeasureCount(); ++m) {
      ASSERT_EQ(again->document->MeasureDuration(m), document.MeasureDuration(m)) << "measure #" << m;
    }
    EXPECT_EQ(Records(*again->document), Records(document));
    EXPECT_EQ(again->measureNumbers, score->measureNumbers);
    EXPECT_EQ(Notes(exported->bytes), Notes(original));
  }
}

INSTANTIATE_TEST_SUITE_P(MusicXml, CorpusTest, testing::ValuesIn(kCorpus), Name);

}  // namespace
