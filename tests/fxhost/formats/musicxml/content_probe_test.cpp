// Telling score files apart by content, and naming what a file is when it is
// none of them; and the text that reaches a terminal.
#include "fxhost/formats/musicxml/content_probe.h"

#include <string>

#include <gtest/gtest.h>

#include "fxhost/base/terminal_text.h"
#include "fxhost/formats/musicxml/mxl_archive.h"

namespace {

using fxhost::musicxml::ProbeScoreContent;
using fxhost::musicxml::ScoreContent;

// Widens each ASCII character to two bytes, a zero byte before it for big-endian and after it for
// little-endian: UTF-16 with no byte order mark. For example, "<" big-endian gives "\0<".
std::string Wide(const std::string& ascii, bool bigEndian) {
  std::string out;
  for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}

// A self-closed partwise root that the cases wrap in prologs, encodings and faults.
const std::string kScore = "<score-partwise version=\"4.0\"/>";

// One probe case. Its name becomes the test's name in the instantiation below, so each name must
// be unique and made of letters and digits only.
struct ProbeCase {
  const char* name;
  std::string fileName;
  std::string bytes;
  // When set, the probe must succeed with this content. When empty, it must fail with exactly
  // `message`.
  std::optional<ScoreContent> content;  // or refused with:
  std::string message;
};

class ProbeTest : public testing::TestWithParam<ProbeCase> {};

// Branches on whether the case expects a format or a refusal, so one body covers both kinds.
TEST_P(ProbeTest, TellsTheFormatOrNamesTheFault) {
  const ProbeCase& c = GetParam();
  const auto probed = ProbeScoreContent(c.bytes, c.fileName);
  if (c.content) {
    // The error is streamed so that an unexpected refusal shows its reason.
    ASSERT_TRUE(probed.ok()) << probed.error();
    EXPECT_EQ(*probed, *c.content);
  } else {
    ASSERT_FALSE(probed.ok());
    EXPECT_EQ(probed.error(), c.message);
  }
}

// The cases show that content decides over the file name: JSON named .xml is JSON, and a zip named
// .bin is compressed MusicXML. The Finale and Sibelius cases hold unrecognised bytes, so only
// their names identify them. Strings with zero bytes are built with explicit lengths, because a
// plain literal would stop at the first NUL.
const ProbeCase kProbes[] = {
    {"Json", "a.json", "  {\"measures\": [4096]}", ScoreContent::kJson, ""},
    {"JsonNamedXml", "a.xml", "[1]", ScoreContent::kJson, ""},
    {"Timewise", "a.xml", "<score-timewise/>", ScoreContent::kMusicXml, ""},
    {"PrologOfEveryKind", "a.xml",
     "<?xml version=\"1.0\"?><?pi a>b?><!-- <x> --><!DOCTYPE s SYSTEM \"a>b\" [<!ELEMENT a (#PCDATA)>"
     "<!ATTLIST a b CDATA \"]>\"><!-- ]> --><?p ]> ?>]>\n" +
         kScore,
     ScoreContent::kMusicXml, ""},
    {"Utf16BigEndianWithMark", "a.xml", "\xFE\xFF" + Wide(kScore, true), ScoreContent::kMusicXml, ""},
    {"Utf16BigEndianWithoutMark", "a.xml", Wide(" \r\n" + kScore, true), ScoreContent::kMusicXml, ""},
    {"Utf16LittleEndianJson", "a.json", "\xFF\xFE" + Wide("{}", false), std::nullopt,
     "the file looks like UTF-16 text; save it as UTF-8 to read it as a JSON score file"},
    {"Utf16CutInHalf", "a.xml", "\xFF\xFE" + Wide(kScore, false) + "<", std::nullopt,
     "UTF-16 text with an odd number of bytes (cut short?)"},
    {"Utf32", "a.xml", std::string("\xFF\xFE\0\0", 4) + std::string("<\0\0\0", 4), std::nullopt,
     "the file is UTF-32 text; save it as UTF-8"},
    {"CommentThatNeverEnds", "a.xml", "<?xml version=\"1.0\"?>\n\n<!-- <score-partwise>", std::nullopt,
     "line 3: a comment that never ends (no \"-->\")"},
    {"DoctypeThatNeverEnds", "a.xml", "<!DOCTYPE s [ <!ENTITY a \"]>\"> " + kScore, std::nullopt,
     "line 1: a <!DOCTYPE that never ends"},
    {"CdataBeforeTheRoot", "a.xml", "<![CDATA[x]]>" + kScore, std::nullopt,
     "line 1: markup before the root element that is neither a comment, a processing instruction nor a "
     "<!DOCTYPE"},
    {"OnlyAProlog", "a.xml", "<?xml version=\"1.0\"?>\n", std::nullopt,
     "line 2: the file ends before its root element"},
    {"AnotherRoot", "a.xml", "<html><score-partwise/></html>", std::nullopt,
     "line 1: the root element is <html>, not a MusicXML <score-partwise>"},
    {"ZipArchive", "a.bin", std::string("PK\3\4", 4), ScoreContent::kCompressedMusicXml, ""},
    {"EmptyZipArchive", "a.mxl", std::string("PK\5\6", 4) + std::string(18, '\0'), std::nullopt,
     "an empty zip archive: it holds no score"},
    {"MuseScoreArchive", "a.mxl", *fxhost::musicxml::NewMxlArchive("score.mscx", "<museScore/>"),
     std::nullopt, "this is a MuseScore file; export MusicXML from MuseScore (File > Export) and open that"},
    {"FinaleByName", "a.musx", std::string("\x12\x34garbage", 9), std::nullopt,
     "this is a Finale file; export MusicXML from Finale (File > Export > MusicXML) and open that"},
    {"SibeliusByName", "a.sib", "garbage", std::nullopt,
     "this is a Sibelius file; export MusicXML from Sibelius (File > Export > MusicXML) and open that"},
};
// The lambda names each instance after its case's `name`.
INSTANTIATE_TEST_SUITE_P(Files, ProbeTest, testing::ValuesIn(kProbes),
                         [](const testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

TEST(TerminalText, EscapesControlCharactersAndCutsAtACharacter) {
  using fxhost::TerminalExcerpt;
  using fxhost::TerminalText;
  EXPECT_EQ(TerminalText("12a"), "12a");
  // The explicit length of 11 keeps the trailing NUL. Newline, carriage return and tab get their
  // short escapes, and every other control byte becomes \xNN.
  EXPECT_EQ(TerminalText(std::string("1\x1B[2J\x07\n\r\t\x7F\0", 11)), "1\\x1B[2J\\x07\\n\\r\\t\\x7F\\x00");
  // The literal is split because "\x9Bb" would read as a single hex escape, since 'b' is a hex
  // digit.
  EXPECT_EQ(TerminalText("a\xC2\x9B"
                         "b\xC3\xA9"),
            "a\\u009Bb\xC3\xA9");  // C1 CSI escaped, é kept
  // The excerpt keeps 8 bytes and appends "...".
  EXPECT_EQ(TerminalExcerpt(std::string(40, 'x'), 8), "xxxxxxxx...");
  // Here é takes bytes 8 and 9, so cutting at 8 would split it. The cut falls back to 7 bytes.
  EXPECT_EQ(TerminalExcerpt("abcdefg\xC3\xA9xyz", 8), "abcdefg...");  // not inside é
}

}  // namespace
