// The pieces under the MusicXML reader and writer: exact musical time and its
// one rounding into EDU, tempo values both ways, text encodings and .mxl
// archives.
#include <string>

#include <gtest/gtest.h>

#include "fxhost/formats/musicxml/musical_time.h"
#include "fxhost/formats/musicxml/mxl_archive.h"
#include "fxhost/formats/musicxml/tempo_value.h"
#include "fxhost/formats/musicxml/text_encoding.h"

namespace {

using namespace fxhost::musicxml;

TEST(MusicalTime, SumsExactlyAndRoundsOnceIntoEdu) {
  // Three triplet eighths (1/3 quarter each) make one quarter: 1024 EDU exactly.
  const Fraction third(1, 3);
  EXPECT_EQ(QuartersToEdu(third + third + third), 1024);
  // One alone is 341 1/3 EDU: rounded to 341; two are 682 2/3: rounded to 683.
  EXPECT_EQ(QuartersToEdu(third), 341);
  EXPECT_EQ(QuartersToEdu(third + third), 683);
  // Halves go up: 1/2048 quarter is half an EDU.
  EXPECT_EQ(QuartersToEdu(Fraction(1, 2048)), 1);
  EXPECT_EQ(QuartersToEdu(Fraction(1, 2049)), 0);
  EXPECT_EQ(Fraction(6, 4), Fraction(3, 2));
  EXPECT_TRUE(Fraction(1, 3) < Fraction(1, 2));
  EXPECT_EQ(EduToQuarters(256) * Fraction::Whole(4), Fraction::Whole(1));
  // Sums past any score's range are refused, not wrapped; below it they are
  // exact past 64 bits, but refuse to be read back as 64-bit numbers.
  EXPECT_THROW(Fraction(std::int64_t{1} << 61, 1) * Fraction::Whole(std::int64_t{1} << 40), TimeOverflow);
  const Fraction wide = Fraction(std::int64_t{1} << 61, 1) * Fraction::Whole(8);
  EXPECT_THROW((void)wide.numerator(), TimeOverflow);
  EXPECT_EQ(wide / Fraction::Whole(16), Fraction::Whole(std::int64_t{1} << 60));
  EXPECT_TRUE(Fraction(1, 3) * wide < Fraction(1, 2) * wide);
}

struct DecimalCase {
  const char* name;
  const char* text;
  bool valid;
  std::int64_t num, den;
};

class DecimalTest : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalTest, ReadsMusicXmlDecimals) {
  const DecimalCase& c = GetParam();
  const auto value = ParseDecimal(c.text);
  ASSERT_EQ(value.has_value(), c.valid) << c.text;
  if (c.valid) {
    EXPECT_EQ(*value, Fraction(c.num, c.den)) << c.text;
  }
}

const DecimalCase kDecimals[] = {
    {"Integer", "12", true, 12, 1},
    {"Fraction", "0.25", true, 1, 4},
    {"Negative", "-1.5", true, -3, 2},
    {"LeadingPoint", ".5", true, 1, 2},
    {"Blanks", "  79.9998\n", true, 399999, 5000},
    {"LeadingZeros", "007.050", true, 141, 20},
    {"Empty", "", false, 0, 0},
    {"Word", "fast", false, 0, 0},
    {"TwoPoints", "1.2.3", false, 0, 0},
    {"Exponent", "1e3", false, 0, 0},
    {"TooManyDigits", "1234567890123456", false, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(MusicalTime, DecimalTest, testing::ValuesIn(kDecimals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TempoValue, ReadsAsThePlugInConvertsACount) {
  // floor(floor(60 * 1024 * 4096 / 60) * 16 / 1000) = floor(4194304 * 16 / 1000) = 67108.
  EXPECT_EQ(RealTempoFromQuartersPerMinute(Fraction::Whole(60)), 67108);
  // 264: y = 264 * 4194304 / 60 = 18454937 (truncated), 18454937 * 16 / 1000 = 295278.
  EXPECT_EQ(RealTempoFromQuartersPerMinute(Fraction::Whole(264)), 295278);
  EXPECT_EQ(RealTempoFromQuartersPerMinute(Fraction::Whole(100)), 111848);
  // A dotted quarter at 80 is 120 quarters: the 134217 of a quarter at 120.
  EXPECT_EQ(RealTempoFromQuartersPerMinute(Fraction::Whole(80) * Fraction(3, 2)), 134217);
}

TEST(TempoValue, WritesTheShortestDecimalThatReadsBack) {
  EXPECT_EQ(QuartersPerMinuteText(67108), "60");
  EXPECT_EQ(QuartersPerMinuteText(134217), "120");
  EXPECT_EQ(QuartersPerMinuteText(5592), "5");  // a sixteenth at 20
  // Every real tempo the plug-in can write (5592 to 4026531) reads back as
  // itself, with at most four decimals.
  for (std::int32_t real = 5592; real <= 4026531; real += 3) {
    const std::string text = QuartersPerMinuteText(real);
    const auto point = text.find('.');
    ASSERT_TRUE(point == std::string::npos || text.size() - point - 1 <= 4) << text;
    ASSERT_EQ(RealTempoFromQuartersPerMinute(*ParseDecimal(text)), real) << text;
  }
}

TEST(TextEncoding, Utf16InEitherOrderRoundTrips) {
  const std::string utf8 = "<a>\xC3\xA9\xF0\x9D\x84\x9E</a>";  // é and the G clef sign (a surrogate pair)
  for (auto form : {TextEncoding::Form::kUtf16LittleEndian, TextEncoding::Form::kUtf16BigEndian}) {
    for (bool mark : {true, false}) {
      const TextEncoding encoding{form, mark};
      const std::string bytes = EncodeText(utf8, encoding);
      EXPECT_EQ(bytes.size(), (mark ? 2u : 0u) + 2 * 10);  // <a> 3 units, é 1, the clef 2, </a> 4
      const auto decoded = DecodeText(bytes);
      ASSERT_TRUE(decoded.ok()) << decoded.error();
      EXPECT_EQ(decoded->utf8, utf8);
      EXPECT_EQ(decoded->encoding.form, form);
      EXPECT_EQ(decoded->encoding.byteOrderMark, mark);
    }
  }
  const auto utf8Mark = DecodeText("\xEF\xBB\xBF<a/>");
  ASSERT_TRUE(utf8Mark.ok());
  EXPECT_EQ(utf8Mark->utf8, "<a/>");
  EXPECT_EQ(EncodeText("<a/>", utf8Mark->encoding), "\xEF\xBB\xBF<a/>");
  EXPECT_FALSE(DecodeText(std::string("\xFF\xFE<\0a", 5)).ok());         // odd length
  EXPECT_FALSE(DecodeText(std::string("\xFF\xFE\x00\xD8<\0", 6)).ok());  // unpaired high surrogate
}

TEST(MxlArchive, ReadsTheRootFileTheContainerNames) {
  const auto archive = NewMxlArchive("music/score.xml", "<score-partwise/>");
  ASSERT_TRUE(archive.ok()) << archive.error();
  EXPECT_TRUE(LooksLikeZip(*archive));
  // The mimetype entry comes first and is stored: its text stands in the archive as is.
  EXPECT_EQ(archive->substr(30, 8), "mimetype");
  EXPECT_EQ(archive->substr(38, 34), "application/vnd.recordare.musicxml");
  const auto root = ReadMxlRootFile(*archive);
  ASSERT_TRUE(root.ok()) << root.error();
  EXPECT_EQ(root->name, "music/score.xml");
  EXPECT_EQ(root->bytes, "<score-partwise/>");

  const auto replaced = ReplaceMxlRootFile(*archive, "music/score.xml", "<score-partwise version=\"4.0\"/>");
  ASSERT_TRUE(replaced.ok()) << replaced.error();
  const auto again = ReadMxlRootFile(*replaced);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again->bytes, "<score-partwise version=\"4.0\"/>");
}

TEST(MxlArchive, RefusesWhatItCannotUseAndCapsTheUnpackedSize) {
  EXPECT_FALSE(ReadMxlRootFile("PK\3\4 not really a zip").ok());
  // A container naming a file the archive lacks.
  const auto archive = NewMxlArchive("score.xml", "<score-partwise/>");
  ASSERT_TRUE(archive.ok());
  const auto renamed = ReplaceMxlRootFile(
      *archive, "META-INF/container.xml",
      "<container><rootfiles><rootfile full-path=\"missing.xml\"/></rootfiles></container>");
  ASSERT_TRUE(renamed.ok());
  const auto missing = ReadMxlRootFile(*renamed);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "the archive has no entry missing.xml");
  const auto noRoot = ReplaceMxlRootFile(*archive, "META-INF/container.xml", "<container/>");
  ASSERT_TRUE(noRoot.ok());
  EXPECT_NE(ReadMxlRootFile(*noRoot).error().find("names no root file"), std::string::npos);

  // A megabyte of one byte packs into a few kilobytes; a cap below it refuses it.
  const auto bomb = NewMxlArchive("score.xml", std::string(1 << 20, ' '));
  ASSERT_TRUE(bomb.ok());
  EXPECT_LT(bomb->size(), 10000u);
  const auto capped = ReadMxlRootFile(*bomb, 100000);
  ASSERT_FALSE(capped.ok());
  EXPECT_NE(capped.error().find("more than the 100000 bytes"), std::string::npos) << capped.error();
  EXPECT_TRUE(ReadMxlRootFile(*bomb, 1 << 20).ok());
}

}  // namespace
