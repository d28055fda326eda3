/*
 * Checks FinPIUniStringUtil's operations on terminated UTF-16 text: copies, appends, comparisons,
 * code point encoding and decoding, search, number parsing, conversions between UTF-16 and 8-bit
 * text (UTF-8 or Mac OS Roman), and CFString creation. Most groups are value-parameterized: a case
 * struct carries a name plus inputs or a lambda, PrintTo and the name generator report the name,
 * and one TEST_P checks every case. Output fields are pre-filled with the kUntouched sentinels, so
 * a test sees exactly which units or bytes a call wrote. The UniStringTest fixture records
 * FXPlatform_LiveObjectCount in SetUp and compares it in TearDown, so each test built on it also
 * checks that no platform object is left behind.
 */
#include "strings/uni_string_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using U = FinPIUniStringUtil;
using Units = std::vector<unsigned short>;
using Bytes = std::vector<unsigned char>;

// Sentinels: a unit or byte still holding this value after a call was never written by it.
constexpr unsigned short kUntouched16 = 0xAAAA;
constexpr char kUntouched8 = '#';

// A terminated copy of a UTF-16 literal.
Units Z(const std::u16string& s) {
  // Callers pass Z(...).data() straight into a call; the temporary vector lives to the end of that
  // full expression, so the pointer stays valid for the whole call.
  Units out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

// Stops at the first 0 unit, so units after the terminator are never part of the result and are
// checked separately by each test.
std::u16string TextAt(const unsigned short* p) {
  std::u16string out;
  while (*p != 0) out.push_back(static_cast<char16_t>(*p++));
  return out;
}

// The conversions make and release platform objects; none may be left behind.
class UniStringTest : public testing::Test {
 protected:
  void SetUp() override { liveAtStart_ = FXPlatform_LiveObjectCount(); }
  // Runs after the test body, so any object a conversion created and did not release shows up as a
  // count above the SetUp value.
  void TearDown() override { EXPECT_EQ(FXPlatform_LiveObjectCount(), liveAtStart_) << "temporaries leaked"; }

 private:
  long liveAtStart_ = 0;
};

// --- Copies ---------------------------------------------------------------

// Outcome in a 128-unit field pre-filled with kUntouched16: the text in units
// [0, text.size()), zeros up to zeroEnd, kUntouched16 from zeroEnd on.
struct CopyCase {
  const char* name;
  std::function<unsigned short*(unsigned short*)> copy;
  std::u16string text;
  // Example: StrncpyEmptySource has text "" and zeroEnd 3, so units 0 to 2 must be 0 and units 3
  // to 127 must still be kUntouched16.
  std::size_t zeroEnd;
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyTest : public UniStringTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTest, WritesExactlyTheStatedUnits) {
  const CopyCase& c = GetParam();
  Units field(128, kUntouched16);
  // Every copy returns the destination pointer it was given.
  EXPECT_EQ(c.copy(field.data()), field.data());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Example: SafeStrcpyTenIntoFive has text "0123" and zeroEnd 5, so units 0 to 3 are the
    // digits, unit 4 is 0 and units 5 to 127 are untouched.
    const unsigned short expected = i < c.text.size() ? static_cast<unsigned short>(c.text[i])
                                    : i < c.zeroEnd   ? 0
                                                      : kUntouched16;
    // ASSERT stops at the first wrong unit instead of reporting up to 128 failures.
    ASSERT_EQ(field[i], expected) << "unit " << i;
  }
}

// Both are longer than the counts they are copied with (64 and 5), so truncation is reached.
const std::u16string kSeventy(70, u'q');
const std::u16string kTen = u"0123456789";

// The cases pin down: with a source of at least count units, count units are copied and unit count
// becomes the terminator; with a shorter source, zeros run to count - 1; Strncpy with count 0
// still writes the terminator at unit 0, SafeStrcpy with count 0 writes nothing and with count 1
// only the terminator; an 8-bit source is converted before counting, so a pair counts as two
// units.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTest,
    testing::Values(
        // 19 characters; units 19..63 padded, 64..127 keep what they held.
        CopyCase{"StrncpyMenuTitleCount64",
                 [](unsigned short* d) { return U::UniChar_strncpy(d, "ZI Rudid [v1.06]...", 64); },
                 u"ZI Rudid [v1.06]...", 64},
        // The source fills all 64: unit 64 is the terminator, nothing padded.
        CopyCase{"Strncpy70UnitsCount64",
                 [](unsigned short* d) { return U::UniChar_strncpy(d, Z(kSeventy).data(), 64); },
                 kSeventy.substr(0, 64), 65},
        CopyCase{"StrncpyExactlyCount",
                 [](unsigned short* d) { return U::UniChar_strncpy(d, Z(u"abcd").data(), 4); }, u"abcd", 5},
        CopyCase{"StrncpyCountZero",
                 [](unsigned short* d) { return U::UniChar_strncpy(d, Z(u"abc").data(), 0); }, u"", 1},
        // Shorter source: padding stops at count - 1, unit count is left alone.
        CopyCase{"StrncpyEmptySource",
                 [](unsigned short* d) { return U::UniChar_strncpy(d, Z(u"").data(), 3); }, u"", 3},
        // Not UTF-8 as a whole (8A is no continuation), so every byte is Mac OS Roman.
        CopyCase{"Strncpy8InvalidUtf8IsRoman",
                 [](unsigned short* d) { return U::UniChar_strncpy(d, "\xC3\xA9\x8A", 8); },
                 u"\u221A\u00A9\u00E4", 8},
        // count counts converted units: 6 bytes are 3 units, 2 of them copied.
        CopyCase{"Strncpy8CountsUnits",
                 [](unsigned short* d) { return U::UniChar_strncpy(d, "\xC3\xA9\xC3\xA9\xC3\xA9", 2); },
                 u"\u00E9\u00E9", 3},
        // Room for 5: 4 units and the terminator at unit 4.
        CopyCase{"SafeStrcpyTenIntoFive",
                 [](unsigned short* d) { return U::UniChar_SafeStrcpy(d, Z(kTen).data(), 5); }, u"0123", 5},
        CopyCase{"SafeStrcpyShortSourcePads",
                 [](unsigned short* d) { return U::UniChar_SafeStrcpy(d, Z(u"ab").data(), 5); }, u"ab", 5},
        CopyCase{"SafeStrcpyCountOne",
                 [](unsigned short* d) { return U::UniChar_SafeStrcpy(d, Z(kTen).data(), 1); }, u"", 1},
        CopyCase{"SafeStrcpyCountZero",
                 [](unsigned short* d) { return U::UniChar_SafeStrcpy(d, Z(kTen).data(), 0); }, u"", 0},
        CopyCase{"SafeStrcpy8", [](unsigned short* d) { return U::UniChar_SafeStrcpy(d, "caf\xC3\xA9", 4); },
                 u"caf", 4},
        CopyCase{"Strcpy", [](unsigned short* d) { return U::UniChar_strcpy(d, Z(u"hello").data()); },
                 u"hello", 6},
        CopyCase{"Strcpy8Emoji", [](unsigned short* d) { return U::UniChar_strcpy(d, "\xF0\x9F\x98\x80!"); },
                 u"\U0001F600!", 4}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// --- Appends --------------------------------------------------------------

struct AppendCase {
  const char* name;
  std::u16string initial;
  // Receives the field with the initial text already terminated and must return the same pointer.
  std::function<unsigned short*(unsigned short*)> append;
  std::u16string expected;
};
void PrintTo(const AppendCase& c, std::ostream* os) { *os << c.name; }

class AppendTest : public UniStringTest, public testing::WithParamInterface<AppendCase> {};

TEST_P(AppendTest, AppendsAndTerminatesWithoutPadding) {
  const AppendCase& c = GetParam();
  // 64 units of sentinel; only the initial text and its terminator are set before the append.
  Units field(64, kUntouched16);
  std::copy(c.initial.begin(), c.initial.end(), field.begin());
  field[c.initial.size()] = 0;
  EXPECT_EQ(c.append(field.data()), field.data());
  EXPECT_EQ(TextAt(field.data()), c.expected);
  // The unit right after the new terminator must still be the sentinel, so appends never pad.
  // Example: "x" plus "ab" ends "xab", terminator at unit 3, unit 4 untouched.
  EXPECT_EQ(field[c.expected.size() + 1], kUntouched16) << "wrote past the terminator";
}

// As with copies, an 8-bit source is read as UTF-8 when it is valid and as Mac OS Roman otherwise.
// Strncat's count counts converted units, so it can split a pair. Charcat appends nothing for 0
// and stores a surrogate-range value as one unit. Numcat covers INT_MIN, whose magnitude does not
// fit an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppendTest,
    testing::Values(
        AppendCase{"Strcat8Utf8", u"x", [](unsigned short* d) { return U::UniChar_strcat(d, "caf\xC3\xA9"); },
                   u"xcaf\u00E9"},
        AppendCase{"Strcat8RomanFallback", u"x",
                   [](unsigned short* d) { return U::UniChar_strcat(d, "\x8A"); }, u"x\u00E4"},
        AppendCase{"Strcat8OntoEmpty", u"", [](unsigned short* d) { return U::UniChar_strcat(d, "ab"); },
                   u"ab"},
        AppendCase{"StrncatLimit", u"x",
                   [](unsigned short* d) { return U::UniChar_strncat(d, Z(u"abc").data(), 2); }, u"xab"},
        AppendCase{"StrncatCountZero", u"x",
                   [](unsigned short* d) { return U::UniChar_strncat(d, Z(u"abc").data(), 0); }, u"x"},
        AppendCase{"StrncatShortSource", u"x",
                   [](unsigned short* d) { return U::UniChar_strncat(d, Z(u"ab").data(), 10); }, u"xab"},
        // One unit of the converted text: the high half of the pair.
        AppendCase{"Strncat8CountsUnits", u"x",
                   [](unsigned short* d) { return U::UniChar_strncat(d, "\xF0\x9F\x98\x80z", 1); },
                   u"x\xD83D"},
        // 0x1F600 - 0x10000 = 0xF600: 0xD800 | (0xF600 >> 10) = 0xD83D, 0xDC00 | 0x200 = 0xDE00.
        AppendCase{"CharcatEmoji", u"a", [](unsigned short* d) { return U::UniChar_charcat(d, 0x1F600); },
                   u"a\xD83D\xDE00"},
        AppendCase{"CharcatLatin", u"a", [](unsigned short* d) { return U::UniChar_charcat(d, 0xE9); },
                   u"a\u00E9"},
        AppendCase{"CharcatZeroAppendsNothing", u"a",
                   [](unsigned short* d) { return U::UniChar_charcat(d, 0); }, u"a"},
        AppendCase{"CharcatSurrogateValueAsOneUnit", u"a",
                   [](unsigned short* d) { return U::UniChar_charcat(d, 0xDC00); }, u"a\xDC00"},
        AppendCase{"NumcatMinimum", u"n=", [](unsigned short* d) { return U::UniChar_numcat(d, INT_MIN); },
                   u"n=-2147483648"},
        AppendCase{"NumcatMaximum", u"", [](unsigned short* d) { return U::UniChar_numcat(d, INT_MAX); },
                   u"2147483647"},
        AppendCase{"NumcatZero", u"#", [](unsigned short* d) { return U::UniChar_numcat(d, 0); }, u"#0"}),
    [](const testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });

// --- Comparisons ------------------------------------------------------------

struct CompareCase {
  const char* name;
  // Returns the comparison's raw int; expected is the exact difference of the first unequal units,
  // not just its sign.
  std::function<int()> compare;
  int expected;
};
void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class CompareTest : public UniStringTest, public testing::WithParamInterface<CompareCase> {};

// Exact equality, so an implementation returning only -1, 0 or 1 fails most cases.
TEST_P(CompareTest, GivesTheUnitDifference) { EXPECT_EQ(GetParam().compare(), GetParam().expected); }

// Both sides are terminated temporaries that live through the call.
int Cmp(const std::u16string& a, const std::u16string& b) {
  return U::UniChar_strcmp(Z(a).data(), Z(b).data());
}
int Ncmp(const std::u16string& a, const std::u16string& b, unsigned long n) {
  return U::UniChar_strncmp(Z(a).data(), Z(b).data(), n);
}
int Tok(const std::u16string& a, const std::u16string& b) {
  return U::UniChar_strcmptok(Z(a).data(), Z(b).data());
}

// The end of a text counts as unit 0, so a shorter text gives 0 minus the other text's next unit.
// Units compare unsigned and one by one, never as code points, and an 8-bit side is converted
// first. Strcmptok ends a token at white space on both sides, so the text after it is ignored; the
// end of text against a space still differs by 0 - 0x20.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareTest,
    testing::Values(
        CompareCase{"StrcmpLastDiffers", [] { return Cmp(u"abc", u"abd"); }, 0x63 - 0x64},
        CompareCase{"StrcmpShorterFirst", [] { return Cmp(u"ab", u"abc"); }, 0 - 0x63},
        CompareCase{"StrcmpLongerFirst", [] { return Cmp(u"abc", u"ab"); }, 0x63 - 0},
        CompareCase{"StrcmpEqual", [] { return Cmp(u"abc", u"abc"); }, 0},
        // Unsigned units: 0xFFFF - 0x0001, not -1 - 1 as signed shorts would give.
        CompareCase{"StrcmpUnsignedUnits", [] { return Cmp(u"\xFFFF", u"\x0001"); }, 0xFFFF - 0x0001},
        // By unit, not by code point: 0xD83D - 0xE000 although U+1F600 > U+E000.
        CompareCase{"StrcmpSurrogateByUnit", [] { return Cmp(u"\U0001F600", u"\uE000"); }, 0xD83D - 0xE000},
        CompareCase{"Strcmp8Converted", [] { return U::UniChar_strcmp(Z(u"\u00E9").data(), "\xC3\xA9"); }, 0},
        CompareCase{"Strcmp8RomanFallback", [] { return U::UniChar_strcmp(Z(u"\u00E4").data(), "\x8A"); }, 0},
        // 8A read as Mac OS Roman is U+00E4: 0xE9 - 0xE4.
        CompareCase{"Strcmp8Difference", [] { return U::UniChar_strcmp(Z(u"\u00E9").data(), "\x8A"); },
                    0xE9 - 0xE4},
        CompareCase{"StrncmpEqualPrefix", [] { return Ncmp(u"abcX", u"abcY", 3); }, 0},
        CompareCase{"StrncmpReachesDifference", [] { return Ncmp(u"abcX", u"abcY", 4); }, 'X' - 'Y'},
        CompareCase{"StrncmpCountZero", [] { return Ncmp(u"a", u"b", 0); }, 0},
        CompareCase{"StrncmpBothEndBeforeCount", [] { return Ncmp(u"ab", u"ab", 10); }, 0},
        // count counts converted units: the two é of the 8-bit side are 4 bytes but 2 units.
        CompareCase{"Strncmp8CountsUnits",
                    [] { return U::UniChar_strncmp(Z(u"\u00E9\u00E9X").data(), "\xC3\xA9\xC3\xA9Y", 2); }, 0},
        CompareCase{"Strncmp8ThirdUnitDiffers",
                    [] { return U::UniChar_strncmp(Z(u"\u00E9\u00E9X").data(), "\xC3\xA9\xC3\xA9Y", 3); },
                    'X' - 'Y'},
        CompareCase{"TokSpaceMatchesTab", [] { return Tok(u"abc def", u"abc\tx"); }, 0},
        CompareCase{"TokEndAgainstSpace", [] { return Tok(u"abc", u"abc def"); }, 0 - 0x20},
        CompareCase{"TokSpaceAgainstEnd", [] { return Tok(u"abc def", u"abc"); }, 0x20 - 0},
        CompareCase{"TokDifferenceBeforeSpace", [] { return Tok(u"abd x", u"abc y"); }, 'd' - 'c'},
        CompareCase{"TokEqual", [] { return Tok(u"abc", u"abc"); }, 0},
        CompareCase{"TokEmpty", [] { return Tok(u"", u""); }, 0}),
    [](const testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// The ASCII range follows the POSIX space class whatever the locale: exactly
// tab, line feed, vertical tab, form feed, carriage return and space.
TEST_F(UniStringTest, TokenWhiteSpaceBelow0x80IsThePosixSet) {
  // Starts at 1 because unit 0 would end the text.
  for (unsigned short c = 1; c <= 0x7F; ++c) {
    const bool posixSpace = c == 0x20 || (c >= 0x09 && c <= 0x0D);
    // The trailing digits differ: if the comparison did not stop at the white space, it would
    // reach '1' - '2' = -1 instead of 0. Example: c = 0x09 expects 0, while a plain unit
    // comparison would give 0x09 - 0x20 = -23; c = 'A' expects 0x41 - 0x20 = 33.
    const unsigned short a[] = {'a', c, '1', 0};
    const unsigned short b[] = {'a', ' ', '2', 0};
    // White space: the token ends equal. Otherwise the unit itself differs
    // from the space, or (for c == ' ') the digits after it do.
    const int expected = posixSpace ? 0 : c - 0x20;
    EXPECT_EQ(U::UniChar_strcmptok(a, b), expected) << "unit 0x" << std::hex << c;
  }
}

// Above 0x7F the current locale decides.
TEST_F(UniStringTest, TokenWhiteSpaceAbove0x7FFollowsTheLocale) {
  // Copied into a std::string because the pointer setlocale returns can be overwritten by the
  // later setlocale calls.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  // Asks the C library itself, under C.UTF-8, whether the two test units are space, so a locale
  // without that class is reported at 341 instead of as a wrong comparison.
  const bool ideographicIsSpace = std::iswspace(0x3000) != 0;
  const bool emSpaceIsSpace = std::iswspace(0x2003) != 0;
  // U+3000 ideographic space against U+2003 em space: both space in a UTF-8 locale.
  const int underUtf8 = Tok(u"a\u3000x", u"a\u2003y");
  // U+00E9 is a letter anywhere.
  const int letter = Tok(u"a\u00E9x", u"a\u2003y");
  // Under "C" the ideographic space may not count as space, which 344 handles.
  std::setlocale(LC_CTYPE, "C");
  const bool ideographicInC = std::iswspace(0x3000) != 0;
  const int underC = Tok(u"a\u3000x", u"a\u2003y");
  // Restored before any ASSERT can return from the test, so a failure never leaves the process in
  // C.UTF-8.
  std::setlocale(LC_CTYPE, saved.c_str());

  ASSERT_TRUE(ideographicIsSpace && emSpaceIsSpace) << "C.UTF-8 lacks the Unicode space class";
  EXPECT_EQ(underUtf8, 0);
  // U+00E9 is no space, so the first unequal units decide: 0xE9 - 0x2003.
  EXPECT_EQ(letter, 0xE9 - 0x2003);
  // Checked only when the C locale does not class U+3000 as space; then the two units simply
  // differ, 0x3000 - 0x2003.
  if (!ideographicInC) {
    EXPECT_EQ(underC, 0x3000 - 0x2003);
  }
}

// --- Code points ------------------------------------------------------------

struct CodePointCase {
  const char* name;
  // ch is the code point passed in; units is the UTF-16 text expected before the terminator.
  unsigned int ch;
  std::u16string units;
};
void PrintTo(const CodePointCase& c, std::ostream* os) { *os << c.name; }

class CodePointTest : public testing::TestWithParam<CodePointCase> {};

TEST_P(CodePointTest, EncodesAsUtf16) {
  const CodePointCase& c = GetParam();
  // Four units: a pair writes at most three, so unit 3 is always left to show an overrun at 368.
  Units out(4, kUntouched16);
  EXPECT_EQ(U::UniChar_Utf16encode(out.data(), c.ch), out.data());
  EXPECT_EQ(TextAt(out.data()), c.units);
  // Two units up to 0xFFFF (unit, terminator; for 0 both are 0), three for a pair.
  const std::size_t written = c.ch > 0xFFFF && c.ch <= 0x10FFFF ? 3 : 2;
  // Between the end of the text and the written count every unit must be 0; for ch 0 that is units
  // 0 and 1.
  for (std::size_t i = c.units.size(); i < written; ++i) EXPECT_EQ(out[i], 0) << "unit " << i;
  EXPECT_EQ(out[written], kUntouched16) << "wrote past the terminator";
}

// Surrogate values are stored unchanged as one unit; values past 0x10FFFF become U+FFFD.
INSTANTIATE_TEST_SUITE_P(Cases, CodePointTest,
                         testing::Values(CodePointCase{"Ascii", 0x41, u"A"},
                                         CodePointCase{"Latin", 0xE9, u"\u00E9"},
                                         CodePointCase{"BmpLast", 0xFFFF, u"\xFFFF"},
                                         // 0x10000 - 0x10000 = 0: both halves at their base.
                                         CodePointCase{"SupplementaryFirst", 0x10000, u"\xD800\xDC00"},
                                         CodePointCase{"Emoji", 0x1F600, u"\xD83D\xDE00"},
                                         // 0x10FFFF - 0x10000 = 0xFFFFF: both halves full (0x3FF).
                                         CodePointCase{"Last", 0x10FFFF, u"\xDBFF\xDFFF"},
                                         CodePointCase{"SurrogateValueStoredAsIs", 0xD800, u"\xD800"},
                                         CodePointCase{"ZeroIsEmpty", 0, u""},
                                         CodePointCase{"BeyondUnicodeIsReplacement", 0x110000, u"\uFFFD"}),
                         [](const testing::TestParamInfo<CodePointCase>& info) {
                           return std::string(info.param.name);
                         });

struct DecodeCase {
  const char* name;
  Units units;  // terminated
  // 0xFFFFFFFF marks a text that starts with a low half, or with a high half not followed by a low
  // half; an empty text gives 0.
  unsigned int expected;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Utf32Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf32Test, DecodesTheFirstCharacter) {
  // Only the first character is decoded; units after it, as in PairThenMore, are ignored.
  EXPECT_EQ(U::UniChar_Utf32encode(GetParam().units.data()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf32Test,
                         testing::Values(
                             // 0x10000 + (0x3D << 10) + 0x200 = 0x10000 + 0xF400 + 0x200
                             DecodeCase{"Pair", {0xD83D, 0xDE00, 0}, 0x1F600},
                             DecodeCase{"PairThenMore", {0xD83D, 0xDE00, 'x', 0}, 0x1F600},
                             DecodeCase{"LowFirst", {0xDE00, 0}, 0xFFFFFFFF},
                             DecodeCase{"HighThenLetter", {0xD83D, 0x41, 0}, 0xFFFFFFFF},
                             DecodeCase{"HighThenEnd", {0xD83D, 0}, 0xFFFFFFFF}, DecodeCase{"Empty", {0}, 0},
                             DecodeCase{"Bmp", {0x00E9, 'x', 0}, 0xE9}),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(CodePointRoundTrip, EveryScalarValueSurvives) {
  unsigned short out[3];
  // Every code point from 1 to 0x10FFFF; ASSERT ends the loop at the first failure rather than
  // reporting a million.
  for (unsigned int cp = 1; cp <= 0x10FFFF; ++cp) {
    // Surrogate values are skipped because Utf16encode stores them as one lone unit, which
    // Utf32encode then decodes as 0xFFFFFFFF.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    U::UniChar_Utf16encode(out, cp);
    // One unit up to 0xFFFF, two (a pair) above it.
    ASSERT_EQ(U::UniChar_strlen(out), cp > 0xFFFF ? 2u : 1u) << std::hex << cp;
    ASSERT_EQ(U::UniChar_Utf32encode(out), cp) << std::hex << cp;
  }
}

// --- Search -----------------------------------------------------------------

TEST(Strchr, FindsUnitsNotCharacters) {
  Units s = Z(u"a\U0001F600b");  // a D83D DE00 b 0
  EXPECT_EQ(U::UniChar_strchr(s.data(), 0), s.data() + 4) << "0 finds the terminator";
  EXPECT_EQ(U::UniChar_strchr(s.data(), 'b'), s.data() + 3);
  EXPECT_EQ(U::UniChar_strchr(s.data(), 0xD83D), s.data() + 1) << "a half of a pair is a unit";
  // Search is by 16-bit unit only, so a code point above 0xFFFF is not found even though its pair
  // is in the text.
  EXPECT_EQ(U::UniChar_strchr(s.data(), 0x1F600), nullptr) << "code points above 0xFFFF are never found";
  EXPECT_EQ(U::UniChar_strchr(s.data(), 'z'), nullptr);
  // The low 16 bits of 0x10061 are 0x0061, 'a', which is at unit 0; returning null shows the
  // argument is not cut to 16 bits.
  EXPECT_EQ(U::UniChar_strchr(s.data(), 0x10061), nullptr) << "not truncated to 'a'";
}

TEST(Strlen, CountsUnitsBeforeTheTerminator) {
  EXPECT_EQ(U::UniChar_strlen(Z(u"").data()), 0u);
  EXPECT_EQ(U::UniChar_strlen(Z(u"a\U0001F600").data()), 3u);  // 1 + a pair
  // Counting stops at the first 0 unit; the 'b' after it is not counted.
  EXPECT_EQ(U::UniChar_strlen(Units{'a', 0, 'b', 0}.data()), 1u);
}

// The scan reads aligned blocks of eight units: every start within a block
// and every terminator position across several blocks must count the same.
TEST(Strlen, CountsFromEveryAlignment) {
  // Eight units are 16 bytes, so alignas(16) puts the buffer on a block boundary and starts 0 to 7
  // cover every offset within a block.
  alignas(16) unsigned short buffer[64];
  for (unsigned long start = 0; start < 8; ++start) {
    // The bound keeps the terminator at start + length inside the 64 units.
    for (unsigned long length = 0; start + length < 64; ++length) {
      // Refilled each time so no text from the previous length remains; the zeros before start
      // must not be counted.
      std::fill(std::begin(buffer), std::end(buffer), 0);  // zeros before the text must not count
      // 0x0100 has a zero low byte, so a scan that looked for zero bytes rather than zero units
      // would stop early at length 1.
      for (unsigned long i = 0; i < length; ++i) buffer[start + i] = static_cast<unsigned short>(0x0100 + i);
      buffer[start + length] = 0;
      // A non-zero unit after the terminator makes a scan that ran past it count more instead of
      // finding another 0 at once.
      if (start + length + 1 < 64) buffer[start + length + 1] = 'x';
      // ASSERT ends both loops at the first wrong length, with start in the message.
      ASSERT_EQ(U::UniChar_strlen(buffer + start), length) << "start " << start;
    }
  }
}

// --- Numbers ----------------------------------------------------------------

struct NumberCase {
  const char* name;
  Units text;  // terminated
  // asInt and asLong are the results expected from atoi and atol on the same text.
  int asInt;
  long asLong;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberTest : public UniStringTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(NumberTest, ParsesLikeTheCLibrary) {
  EXPECT_EQ(U::UniChar_atoi(GetParam().text.data()), GetParam().asInt);
  EXPECT_EQ(U::UniChar_atol(GetParam().text.data()), GetParam().asLong);
}

// Parsing takes leading white space, one sign, then ASCII digits up to the first other unit;
// full-width digits and letters give 0, and text that cannot be converted to UTF-8 gives 0.
// Out-of-range values saturate: INT_MAX or INT_MIN for an int, LONG_MAX for a long. BeyondInt and
// LongMinimum expect a long of 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTest,
    testing::Values(NumberCase{"SpaceSignDigitsThenJunk", Z(u" -17x"), -17, -17},
                    NumberCase{"Empty", Z(u""), 0, 0}, NumberCase{"PlusSign", Z(u"+42"), 42, 42},
                    NumberCase{"LeadingWhiteSpace", Z(u"\t\n 5"), 5, 5},
                    NumberCase{"NoDigits", Z(u"x5"), 0, 0}, NumberCase{"SignOnly", Z(u"-"), 0, 0},
                    NumberCase{"FullWidthDigitIsNoDigit", Z(u"\uFF11"), 0, 0},
                    NumberCase{"LetterBeforeDigits", Z(u"\u00E97"), 0, 0},
                    // UTF-8 cannot carry the lone surrogate, so the whole text converts to "".
                    NumberCase{"UnconvertibleTextIsZero", Units{'1', '2', 0xD800, 0}, 0, 0},
                    // 2^32 fits a long; as an int it saturates (wrapping would give 0).
                    NumberCase{"BeyondInt", Z(u"4294967296"), INT_MAX, 4294967296L},
                    NumberCase{"LongMinimum", Z(u"-9223372036854775808"), INT_MIN, LONG_MIN},
                    NumberCase{"BeyondLong", Z(u"99999999999999999999"), INT_MAX, LONG_MAX}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

// --- UTF-16 to 8-bit ----------------------------------------------------------

struct To8BitCase {
  const char* name;
  std::u16string text;
  unsigned long size;
  // Holds the text the output must read as, up to its first 0 byte.
  std::optional<std::string> expected;  // nullopt: nothing written at all
};
void PrintTo(const To8BitCase& c, std::ostream* os) { *os << c.name; }

// Shared by both encoders, which take the same arguments: destination, terminated UTF-16 source
// and size in bytes including the terminator.
void Check8BitOutput(const To8BitCase& c,
                     const std::function<char*(char*, const unsigned short*, unsigned long)>& encode) {
  // Eight sentinel bytes past size catch any write at or beyond it.
  std::vector<char> out(c.size + 8, kUntouched8);
  const Units src = Z(c.text);
  EXPECT_EQ(encode(out.data(), src.data(), c.size), out.data());
  if (c.expected) {
    EXPECT_EQ(std::string(out.data()), *c.expected);
  } else {
    // nullopt means not even a terminator was written, so byte 0 keeps the sentinel.
    EXPECT_EQ(out[0], kUntouched8);
  }
  // Every byte from size on must be untouched, so the text and its terminator stayed within size.
  for (std::size_t i = c.size; i < out.size(); ++i) ASSERT_EQ(out[i], kUntouched8) << "wrote byte " << i;
}

class NativeencodeTest : public UniStringTest, public testing::WithParamInterface<To8BitCase> {};

TEST_P(NativeencodeTest, WritesMacRomanAllOrNothing) {
  Check8BitOutput(GetParam(), &U::UniChar_Nativeencode);
}

// Output is all or nothing: if the converted text and its terminator do not fit size, only an
// empty text is written. Example: CjkWithoutRoomIsEmpty needs '?' plus terminator, 2 bytes, but
// size is 1, so "". Units without a Mac OS Roman byte, a whole pair included, become one '?'; size
// 0 writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeencodeTest,
    testing::Values(To8BitCase{"EAcute", u"\u00E9", 2, "\x8E"},
                    To8BitCase{"CjkBecomesQuestionMark", u"\u4E2D", 2, "?"},
                    To8BitCase{"CjkWithoutRoomIsEmpty", u"\u4E2D", 1, ""},
                    // "abc" needs 3 + 1 bytes: one short gives the empty text, not "ab".
                    To8BitCase{"OneShortIsEmpty", u"abc", 3, ""}, To8BitCase{"ExactFit", u"abc", 4, "abc"},
                    To8BitCase{"PairIsOneQuestionMark", u"a\U0001F600b", 8, "a?b"},
                    To8BitCase{"LoneSurrogateIsQuestionMark", u"\xDC00", 8, "?"},
                    To8BitCase{"EuroAppleLogoLigatures", u"\u20AC\uF8FF\uFB01\uFB02", 5, "\xDB\xF0\xDE\xDF"},
                    To8BitCase{"EmptyText", u"", 1, ""},
                    To8BitCase{"SizeZeroWritesNothing", u"abc", 0, std::nullopt}),
    [](const testing::TestParamInfo<To8BitCase>& info) { return std::string(info.param.name); });

class Utf8encodeTest : public UniStringTest, public testing::WithParamInterface<To8BitCase> {};

TEST_P(Utf8encodeTest, WritesUtf8AllOrNothing) { Check8BitOutput(GetParam(), &U::UniChar_Utf8encode); }

// The same all-or-nothing rule with UTF-8 lengths: U+00E9 needs 2 bytes plus the terminator, so
// size 2 gives "". A lone surrogate empties the whole result instead of becoming '?'.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8encodeTest,
    testing::Values(To8BitCase{"EAcuteSize3", u"\u00E9", 3, "\xC3\xA9"},
                    To8BitCase{"EAcuteSize2IsEmpty", u"\u00E9", 2, ""},
                    To8BitCase{"EmojiSize5", u"\U0001F600", 5, "\xF0\x9F\x98\x80"},
                    To8BitCase{"EmojiSize4IsEmpty", u"\U0001F600", 4, ""},
                    To8BitCase{"Cjk", u"\u4E2D", 4, "\xE4\xB8\xAD"},
                    // 1 + 2 + 3 + 4 bytes and the terminator: 11.
                    To8BitCase{"MixedExactFit", u"a\u00E9\u4E2D\U0001F600", 11,
                               "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
                    To8BitCase{"MixedOneShortIsEmpty", u"a\u00E9\u4E2D\U0001F600", 10, ""},
                    To8BitCase{"LoneSurrogateIsEmpty", u"ab\xD800", 16, ""},
                    To8BitCase{"SizeZeroWritesNothing", u"abc", 0, std::nullopt}),
    [](const testing::TestParamInfo<To8BitCase>& info) { return std::string(info.param.name); });

// Every Mac OS Roman byte read and written back through the operations is
// itself; every other UTF-16 unit comes out as '?'.
TEST_F(UniStringTest, MacRomanRoundTripsEveryByteAndLosesTheRest) {
  std::string all;
  // Bytes 1 to 255; 0 is left out because it would end the text.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  Units units(all.size() + 1);
  // Flag 1 reads the bytes as Mac OS Roman first; units has 256 entries, room for 255 units and
  // the terminator.
  U::UniChar_Utf16encode(units.data(), all.c_str(), units.size(), 1);
  // One unit per byte, so no byte was dropped or merged.
  ASSERT_EQ(U::UniChar_strlen(units.data()), all.size());

  std::vector<char> back(all.size() + 1);
  // back holds exactly 255 bytes and the terminator; with one byte less the all-or-nothing rule
  // would leave "".
  U::UniChar_Nativeencode(back.data(), units.data(), back.size());
  EXPECT_EQ(std::string(back.data()), all);

  // Each non-surrogate unit once: its byte where the table has it, else '?'.
  std::vector<int> byteOf(0x10000, -1);
  // Maps each unit the bytes produced back to its byte; every unit not in the map stays -1 and
  // must come out as '?'.
  for (std::size_t i = 0; i < all.size(); ++i) byteOf[units[i]] = static_cast<unsigned char>(all[i]);
  Units every;
  std::string expected;
  for (unsigned int u = 1; u <= 0xFFFF; ++u) {
    // Skipped because, in counting order, a high half would sit just before a low half and form a
    // pair, giving one '?' for two units.
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    every.push_back(static_cast<unsigned short>(u));
    expected.push_back(byteOf[u] >= 0 ? static_cast<char>(byteOf[u]) : '?');
  }
  every.push_back(0);
  // One output byte per unit plus the terminator, exactly the room needed; every is already
  // terminated.
  std::vector<char> out(every.size());
  U::UniChar_Nativeencode(out.data(), every.data(), out.size());
  EXPECT_EQ(std::string(out.data()), expected);
}

// --- 8-bit to UTF-16 ----------------------------------------------------------

struct To16BitCase {
  const char* name;
  const char* text;
  // count is the room in units, terminator included.
  unsigned long count;
  // 0 tries UTF-8 first and falls back to Mac OS Roman; any non-zero value tries Mac OS Roman
  // first.
  short flag;
  std::optional<std::u16string> expected;  // nullopt: nothing written
};
void PrintTo(const To16BitCase& c, std::ostream* os) { *os << c.name; }

class Utf16encodeTest : public UniStringTest, public testing::WithParamInterface<To16BitCase> {};

TEST_P(Utf16encodeTest, ConvertsByTheFlagsOrder) {
  const To16BitCase& c = GetParam();
  // Eight sentinel units past count catch any write at or beyond it.
  Units out(c.count + 8, kUntouched16);
  EXPECT_EQ(U::UniChar_Utf16encode(out.data(), c.text, c.count, c.flag), out.data());
  if (c.expected) {
    EXPECT_EQ(TextAt(out.data()), *c.expected);
  } else {
    EXPECT_EQ(out[0], kUntouched16);
  }
  // Every unit from count on must be untouched.
  for (std::size_t i = c.count; i < out.size(); ++i) ASSERT_EQ(out[i], kUntouched16) << "wrote unit " << i;
}

// count bounds units written, terminator included: "abc" with count 3 gives "ab", and a cut can
// split a pair. The choice of encoding is made for the whole text, not byte by byte. Count 0
// writes nothing, not even a terminator.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16encodeTest,
    testing::Values(To16BitCase{"Utf8", "caf\xC3\xA9", 8, 0, u"caf\u00E9"},
                    To16BitCase{"InvalidUtf8ByteIsRoman", "\x8A", 8, 0, u"\u00E4"},
                    // The whole text in one encoding: C3 A9 is not taken as U+00E9 here.
                    To16BitCase{"WholeTextFallsBackToRoman", "\xC3\xA9\x8A", 8, 0, u"\u221A\u00A9\u00E4"},
                    // Mac OS Roman first always succeeds, so UTF-8 is never tried.
                    To16BitCase{"RomanFirst", "\xC3\xA9", 8, 1, u"\u221A\u00A9"},
                    To16BitCase{"AnyNonZeroFlagIsRomanFirst", "\xC3\xA9", 8, -7, u"\u221A\u00A9"},
                    To16BitCase{"CountOneIsEmpty", "abc", 1, 0, u""},
                    To16BitCase{"CountZeroWritesNothing", "abc", 0, 0, std::nullopt},
                    To16BitCase{"TruncatesByUnits", "abc", 3, 0, u"ab"},
                    To16BitCase{"TruncationSplitsAPair", "\xF0\x9F\x98\x80", 2, 0, u"\xD83D"},
                    To16BitCase{"EmptyText", "", 4, 0, u""}),
    [](const testing::TestParamInfo<To16BitCase>& info) { return std::string(info.param.name); });

// CFString_encode follows the same flag order; CFStringGetLength counts UTF-16 units, so the
// four-byte UTF-8 character has length 2.
TEST_F(UniStringTest, CFStringEncodeTriesTheFlagsOrder) {
  const struct {
    const char* text;
    short flag;
    CFIndex length;
  } cases[] = {
      {"\xC3\xA9", 0, 1},  // UTF-8: one character
      {"\xC3\xA9", 1, 2},  // Mac OS Roman: one per byte
      {"\x8A", 0, 1},      // not UTF-8, so Mac OS Roman
      {"\xF0\x9F\x98\x80", 0, 2},
  };
  for (const auto& c : cases) {
    CFStringRef s = U::CFString_encode(c.text, c.flag);
    // ASSERT stops this iteration before CFRelease could be handed a null.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(CFStringGetLength(s), c.length) << c.text << " flag " << c.flag;
    // Each string is released here so that TearDown finds the live count back at its SetUp value.
    CFRelease(s);
  }
}

}  // namespace
