// Opening score files by content and writing them by name.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "fxhost/base/file_io.h"
#include "fxhost/formats/musicxml/mxl_archive.h"
#include "fxhost/formats/score_formats.h"
#include "tests/fxhost/formats/musicxml/musicxml_fixtures.h"

namespace {

using namespace musicxml_fixtures;

// Each file the tests touch is made under a directory of their own through Path, and TearDown
// removes each path Path handed out.
class ScoreFormats : public testing::Test {
 protected:
  // Records the path even if nothing is ever written there. std::remove then fails on it quietly.
  std::string Path(const std::string& name) {
    std::string path = dir_ + "/" + name;
    paths_.push_back(path);
    return path;
  }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // next call reads them.
  void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void TearDown() override {
    for (const std::string& path : paths_) std::remove(path.c_str());
  }

  // The process id keeps two runs of the test binary from sharing files.
  std::string dir_ = testing::TempDir() + "score_formats_" + std::to_string(getpid());
  std::vector<std::string> paths_;
  // The result of mkdir is ignored, so a directory left from an earlier run is simply reused.
  void SetUp() override { ::mkdir(dir_.c_str(), 0700); }
};

// One part, one measure of 3/4 at 120 quarters a minute. Reading it gives a 3072 EDU measure (3 ×
// 1024) and the record {1, 0, 134217}.
const std::string kMusicXml = Partwise({{Attributes(4, "3", "4") + SoundDirection("120") + Note(12)}});

// The names are crossed on purpose: JSON sits in score.xml and MusicXML in score.json. Each must
// still be read by its content.
TEST_F(ScoreFormats, OpensByContentWhateverTheName) {
  const std::string json = Path("score.xml");
  Put(json, R"({"measures": ["3/4"], "tempo": [{"measure": 1, "position": 0, "tempo": 134217}]})");
  const std::string xml = Path("score.json");
  Put(xml, kMusicXml);
  for (const std::string& path : {json, xml}) {
    const auto loaded = fxhost::LoadScoreFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->document->MeasureDuration(1), 3072) << path;
    EXPECT_EQ(Records(*loaded->document), (std::vector<Record>{{1, 0, 134217}})) << path;
    // Only a score read from MusicXML keeps its source, the thing WriteScore writes MusicXML back
    // from.
    EXPECT_EQ(loaded->source != nullptr, path == xml);
  }
  const auto missing = fxhost::LoadScoreFile(Path("missing.musicxml"));
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("missing.musicxml: cannot open: No such file"), std::string::npos);
}

TEST_F(ScoreFormats, WritesWhatTheNameAsksFor) {
  const std::string input = Path("in.musicxml");
  Put(input, kMusicXml);
  auto loaded = fxhost::LoadScoreFile(input);
  ASSERT_TRUE(loaded.ok());
  // "out.XML" shows that the extension is matched without regard to case.
  for (const char* name : {"out.json", "out.musicxml", "out.XML", "out.mxl"}) {
    const std::string path = Path(name);
    const auto written = fxhost::WriteScore(loaded->source.get(), *loaded->document, path);
    ASSERT_TRUE(written.ok()) << written.error();
    const auto again = fxhost::LoadScoreFile(path);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(Records(*again->document), (std::vector<Record>{{1, 0, 134217}})) << name;
  }
  // A score written back as .musicxml without changes comes out byte for byte as it was read.
  EXPECT_EQ(Get(Path("out.musicxml")), kMusicXml);
  EXPECT_TRUE(fxhost::musicxml::LooksLikeZip(Get(Path("out.mxl"))));

  const auto unknown = fxhost::WriteScore(loaded->source.get(), *loaded->document, Path("out.txt"));
  ASSERT_FALSE(unknown.ok());
  EXPECT_NE(unknown.error().find("name a score file .json, .musicxml, .xml or .mxl"), std::string::npos);
  // A JSON score has no MusicXML file to write back.
  const std::string json = Path("in.json");
  Put(json, R"({"measures": [4096]})");
  const auto plain = fxhost::LoadScoreFile(json);
  ASSERT_TRUE(plain.ok());
  const auto refused = fxhost::WriteScore(plain->source.get(), *plain->document, Path("out2.musicxml"));
  ASSERT_FALSE(refused.ok());
  // A score read from JSON has a null source, so asking for MusicXML is refused.
  EXPECT_NE(refused.error().find("this score was not read from one; write it as .json"), std::string::npos);
}

// Which row of the table writes a file of a given name.
struct NameCase {
  const char* name;
  const char* path;
  const char* format;  // the row's name; null: refused
};

class OutputFormat : public testing::TestWithParam<NameCase> {};

TEST_P(OutputFormat, GoesByTheExtension) {
  const NameCase& c = GetParam();
  const auto format = fxhost::OutputFormatOf(c.path);
  if (c.format == nullptr) {
    ASSERT_FALSE(format.ok());
    // rfind from position 0 returns 0 only when the error starts with the path followed by ": name
    // a score file ".
    EXPECT_EQ(format.error().rfind(std::string(c.path) + ": name a score file ", 0), 0u) << format.error();
    return;
  }
  ASSERT_TRUE(format.ok()) << format.error();
  EXPECT_EQ((*format)->name, c.format);
}

// Only a dot in the last path component counts, and the last such dot decides. A trailing dot
// names no extension.
INSTANTIATE_TEST_SUITE_P(Names, OutputFormat,
                         testing::Values(NameCase{"Json", "out/score.json", "JSON score file"},
                                         NameCase{"MusicXml", "score.musicxml", "MusicXML"},
                                         NameCase{"XmlInCapitals", "SCORE.XML", "MusicXML"},
                                         NameCase{"Compressed", "song2.mxl", "compressed MusicXML"},
                                         NameCase{"LastDotCounts", "score.json.mxl", "compressed MusicXML"},
                                         NameCase{"UnknownExtension", "score.txt", nullptr},
                                         NameCase{"NoExtension", "score", nullptr},
                                         NameCase{"DotOnlyInTheFolder", "scores.json/score", nullptr},
                                         NameCase{"EndsWithADot", "score.", nullptr}),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// Which row of the table reads given bytes, whatever the file's name.
struct ContentCase {
  const char* name;
  std::string bytes;
  const char* family;
};

class ContentFormat : public testing::TestWithParam<ContentCase> {};

// The "PK\3\4" zip signature counts as MusicXML. Anything no row claims, even empty bytes or XML
// of another kind, falls to the JSON row.
TEST_P(ContentFormat, IsToldByTheBytes) {
  const ContentCase& c = GetParam();
  EXPECT_EQ(fxhost::FormatOfContent(c.bytes).family, c.family);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ContentFormat,
    testing::Values(ContentCase{"Partwise", kMusicXml, "MusicXML"},
                    ContentCase{"Zip", std::string("PK\3\4") + "rest of an archive", "MusicXML"},
                    ContentCase{"JsonScore", R"({"measures": [4096]})", "JSON score file"},
                    ContentCase{"Empty", "", "JSON score file"},
                    ContentCase{"XmlOfAnotherKind", "<?xml version=\"1.0\"?><svg/>", "JSON score file"}),
    [](const testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

// Reading falls back on one row, which must exist and be the only one, and
// help texts name every extension a format is written by.
TEST(ScoreFormatTable, HasOneFallbackAndHelpNamesEveryExtension) {
  int fallbacks = 0;
  const std::string writable = fxhost::WritableFormatsText();
  const std::string openable = fxhost::OpenableFormatsText();
  for (const fxhost::ScoreFormat& format : fxhost::ScoreFormats()) {
    // A row with no claims function is the fallback that reading uses.
    fallbacks += format.claims == nullptr ? 1 : 0;
    EXPECT_NE(openable.find(format.family), std::string::npos) << format.name;
    for (const std::string& extension : format.extensions) {
      EXPECT_NE(writable.find("." + extension), std::string::npos) << format.name;
      if (format.claims != nullptr) {
        // The openable help lists only the extensions of rows that claim content.
        EXPECT_NE(openable.find("." + extension), std::string::npos) << format.name;
      }
    }
  }
  EXPECT_EQ(fallbacks, 1);
}

}  // namespace
