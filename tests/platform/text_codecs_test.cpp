#include "platform/text_codecs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using fxplatform::CodecResult;
using fxplatform::CodecStatus;
using Bytes = std::vector<std::uint8_t>;
using Units = std::vector<UniChar>;

// --- A deliberately naive reference -------------------------------------
// Decodes any 1..4-byte pattern by its lead bits, then accepts it only if the
// code point is a scalar value and re-encoding it gives the same bytes (which
// rules out overlong forms). Nothing shares structure with the codec's
// range tables.

void ReferenceEncodeCodePoint(std::uint32_t cp, Bytes* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<std::uint8_t>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  }
}

std::optional<Units> ReferenceDecode(const Bytes& in) {
  Units out;
  std::size_t i = 0;
  while (i < in.size()) {
    const std::uint8_t b = in[i];
    std::size_t n;
    std::uint32_t cp;
    if (b < 0x80) {
      n = 1, cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      n = 2, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      n = 3, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      n = 4, cp = b & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + n > in.size()) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
      if ((in[i + k] & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (in[i + k] & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    Bytes canonical;
    ReferenceEncodeCodePoint(cp, &canonical);
    if (canonical.size() != n ||
        !std::equal(canonical.begin(), canonical.end(), in.begin() + static_cast<long>(i))) {
      return std::nullopt;
    }
    if (cp < 0x10000) {
      out.push_back(static_cast<UniChar>(cp));
    } else {
      out.push_back(static_cast<UniChar>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<UniChar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
    i += n;
  }
  return out;
}

std::optional<Units> Decode(const Bytes& in) {
  Units out(in.size() + 1, 0xAAAA);
  const CodecResult r = fxplatform::DecodeUtf8(in.data(), in.size(), out.data());
  if (r.status != CodecStatus::kOk) return std::nullopt;
  out.resize(r.written);
  return out;
}

// --- UTF-8 decoding: named cases -----------------------------------------

struct Utf8Case {
  const char* name;
  Bytes bytes;
  std::optional<Units> units;  // nullopt: the input must be refused
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8DecodeTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8DecodeTest, DecodesValidAndRefusesInvalid) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(Decode(c.bytes), c.units);
  // The reference must agree, or the case itself is wrong.
  EXPECT_EQ(ReferenceDecode(c.bytes), c.units);
}

const Bytes kTenAscii = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    testing::Values(
        // Valid forms at the edges of each length class.
        Utf8Case{"Empty", {}, Units{}}, Utf8Case{"EmbeddedNul", {0x41, 0x00, 0x42}, Units{0x41, 0x00, 0x42}},
        Utf8Case{"OneByteMax", {0x7F}, Units{0x7F}}, Utf8Case{"TwoByteMin", {0xC2, 0x80}, Units{0x0080}},
        Utf8Case{"TwoByteEAcute", {0xC3, 0xA9}, Units{0x00E9}},
        Utf8Case{"TwoByteMax", {0xDF, 0xBF}, Units{0x07FF}},
        Utf8Case{"ThreeByteMin", {0xE0, 0xA0, 0x80}, Units{0x0800}},
        Utf8Case{"ThreeByteBelowSurrogates", {0xED, 0x9F, 0xBF}, Units{0xD7FF}},
        Utf8Case{"ThreeByteAboveSurrogates", {0xEE, 0x80, 0x80}, Units{0xE000}},
        Utf8Case{"ThreeByteMax", {0xEF, 0xBF, 0xBF}, Units{0xFFFF}},
        Utf8Case{"ByteOrderMarkKept", {0xEF, 0xBB, 0xBF, 0x41}, Units{0xFEFF, 0x41}},
        // 0x10000 - 0x10000 = 0 -> D800 DC00
        Utf8Case{"FourByteMin", {0xF0, 0x90, 0x80, 0x80}, Units{0xD800, 0xDC00}},
        // 0x1F600 - 0x10000 = 0xF600: high 0xD800 | 0x3D, low 0xDC00 | 0x200
        Utf8Case{"FourByteEmoji", {0xF0, 0x9F, 0x98, 0x80}, Units{0xD83D, 0xDE00}},
        // 0x10FFFF - 0x10000 = 0xFFFFF: high 0xD800 | 0x3FF, low 0xDC00 | 0x3FF
        Utf8Case{"FourByteMax", {0xF4, 0x8F, 0xBF, 0xBF}, Units{0xDBFF, 0xDFFF}},
        Utf8Case{"MultiByteAfterAsciiRun", Cat(kTenAscii, {0xC3, 0xA9}),
                 Units{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0xE9}},
        // Overlong forms: the same values fit a shorter form.
        Utf8Case{"OverlongTwoByteC0", {0xC0, 0x80}, std::nullopt},
        Utf8Case{"OverlongTwoByteC1", {0xC1, 0xBF}, std::nullopt},
        Utf8Case{"OverlongThreeByte", {0xE0, 0x9F, 0xBF}, std::nullopt},
        Utf8Case{"OverlongThreeByteSlash", {0xE0, 0x80, 0xAF}, std::nullopt},
        Utf8Case{"OverlongFourByte", {0xF0, 0x8F, 0xBF, 0xBF}, std::nullopt},
        // Encoded surrogates and values past U+10FFFF.
        Utf8Case{"SurrogateFirst", {0xED, 0xA0, 0x80}, std::nullopt},
        Utf8Case{"SurrogateLast", {0xED, 0xBF, 0xBF}, std::nullopt},
        Utf8Case{"EncodedSurrogatePair", {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, std::nullopt},
        Utf8Case{"AboveMaximum", {0xF4, 0x90, 0x80, 0x80}, std::nullopt},
        Utf8Case{"LeadF5", {0xF5, 0x80, 0x80, 0x80}, std::nullopt}, Utf8Case{"LeadFF", {0xFF}, std::nullopt},
        // Stray continuation bytes.
        Utf8Case{"StrayContinuation", {0x80}, std::nullopt},
        Utf8Case{"StrayContinuationAfterChar", {0xC3, 0xA9, 0xA9}, std::nullopt},
        Utf8Case{"StrayContinuationAfterAsciiRun", Cat(kTenAscii, {0xBF}), std::nullopt},
        // Truncated sequences, at the end and before another character.
        Utf8Case{"TruncatedTwoByte", {0xC3}, std::nullopt},
        Utf8Case{"TruncatedThreeByte", {0xE2, 0x82}, std::nullopt},
        Utf8Case{"TruncatedFourByte", {0xF0, 0x9F, 0x98}, std::nullopt},
        Utf8Case{"TruncatedBeforeAscii", {0xC3, 0x41}, std::nullopt},
        Utf8Case{"TruncatedThreeByteMiddle", {0xE2, 0x41, 0x82}, std::nullopt},
        // Any invalid part makes the whole text invalid.
        Utf8Case{"MacRomanByteInsideText", {'c', 'a', 'f', 0x8E}, std::nullopt}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

// Random texts built from bytes near every boundary, compared against the
// reference. A fixed seed keeps failures reproducible.
TEST(Utf8DecodeReference, AgreesOnRandomBoundaryTexts) {
  const std::uint8_t interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                      0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                      0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof interesting - 1);
  std::uniform_int_distribution<int> length(0, 24);
  int valid = 0;
  for (int iteration = 0; iteration < 200000; ++iteration) {
    Bytes text(static_cast<std::size_t>(length(rng)));
    for (auto& b : text) b = interesting[pick(rng)];
    const std::optional<Units> expected = ReferenceDecode(text);
    valid += expected.has_value();
    ASSERT_EQ(Decode(text), expected) << "iteration " << iteration;
  }
  // Both outcomes must be exercised for the comparison to mean anything.
  EXPECT_GT(valid, 1000);
}

// Every scalar value, encoded by the reference, decodes to its UTF-16 form.
TEST(Utf8DecodeReference, DecodesEveryScalarValue) {
  Bytes text;
  Units expected;
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    ReferenceEncodeCodePoint(cp, &text);
    if (cp < 0x10000) {
      expected.push_back(static_cast<UniChar>(cp));
    } else {
      expected.push_back(static_cast<UniChar>(0xD800 + ((cp - 0x10000) >> 10)));
      expected.push_back(static_cast<UniChar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  EXPECT_EQ(Decode(text), expected);
}

// --- UTF-8 encoding -------------------------------------------------------

TEST(Utf8Encode, EncodesEveryScalarValueAsTheReference) {
  Units text;
  Bytes expected;
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    ReferenceEncodeCodePoint(cp, &expected);
    if (cp < 0x10000) {
      text.push_back(static_cast<UniChar>(cp));
    } else {
      text.push_back(static_cast<UniChar>(0xD800 + ((cp - 0x10000) >> 10)));
      text.push_back(static_cast<UniChar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  Bytes out(expected.size());
  const CodecResult r = fxplatform::EncodeUtf8(text.data(), text.size(), out.data(), out.size(), 0);
  ASSERT_EQ(r.status, CodecStatus::kOk);
  EXPECT_EQ(r.written, expected.size());
  EXPECT_EQ(out, expected);
}

struct Utf8EncodeCase {
  const char* name;
  Units units;
  std::uint8_t lossByte;
  std::optional<Bytes> bytes;
};
void PrintTo(const Utf8EncodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8EncodeTest : public testing::TestWithParam<Utf8EncodeCase> {};

TEST_P(Utf8EncodeTest, HandlesUnpairedSurrogates) {
  const Utf8EncodeCase& c = GetParam();
  Bytes out(3 * c.units.size() + 1);
  const CodecResult r =
      fxplatform::EncodeUtf8(c.units.data(), c.units.size(), out.data(), out.size(), c.lossByte);
  if (!c.bytes) {
    EXPECT_EQ(r.status, CodecStatus::kInvalid);
    return;
  }
  ASSERT_EQ(r.status, CodecStatus::kOk);
  out.resize(r.written);
  EXPECT_EQ(out, *c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8EncodeTest,
    testing::Values(
        Utf8EncodeCase{"LoneHighAtEnd", {0x41, 0xD83D}, 0, std::nullopt},
        Utf8EncodeCase{"LoneLow", {0xDE00, 0x41}, 0, std::nullopt},
        Utf8EncodeCase{"HighBeforeNonSurrogate", {0xD83D, 0x41}, 0, std::nullopt},
        Utf8EncodeCase{"ReversedPair", {0xDE00, 0xD83D}, 0, std::nullopt},
        Utf8EncodeCase{"LoneHighWithLossByte", {0x41, 0xD83D}, '?', Bytes{0x41, '?'}},
        // The high one is lost; the 'A' after it is kept.
        Utf8EncodeCase{"HighBeforeNonSurrogateWithLossByte", {0xD83D, 0x41}, '?', Bytes{'?', 0x41}},
        // Two lone surrogates, two losses.
        Utf8EncodeCase{"ReversedPairWithLossByte", {0xDE00, 0xD83D}, '?', Bytes{'?', '?'}},
        Utf8EncodeCase{"ValidPairNeedsNoLossByte", {0xD83D, 0xDE00}, 0, Bytes{0xF0, 0x9F, 0x98, 0x80}}),
    [](const testing::TestParamInfo<Utf8EncodeCase>& info) { return std::string(info.param.name); });

// A character that does not fit whole is not started: the capacity one short
// of the full length must fail, the full length must succeed.
TEST(Utf8Encode, RefusesOutputThatDoesNotFit) {
  const Units texts[] = {{'a', 'b', 'c', 'd', 'e'},  // 5 bytes, through the four-unit ASCII path
                         {'a', 0x00E9},              // 1 + 2
                         {'a', 0x4E2D},              // 1 + 3
                         {'a', 0xD83D, 0xDE00}};     // 1 + 4
  for (const Units& text : texts) {
    Bytes full(16);
    const CodecResult whole = fxplatform::EncodeUtf8(text.data(), text.size(), full.data(), full.size(), 0);
    ASSERT_EQ(whole.status, CodecStatus::kOk);
    Bytes exact(whole.written);
    EXPECT_EQ(fxplatform::EncodeUtf8(text.data(), text.size(), exact.data(), exact.size(), 0).status,
              CodecStatus::kOk);
    EXPECT_EQ(fxplatform::EncodeUtf8(text.data(), text.size(), exact.data(), exact.size() - 1, 0).status,
              CodecStatus::kNoRoom)
        << "text of " << text.size() << " units";
  }
}

// --- Mac OS Roman ----------------------------------------------------------

// Values every Mac OS Roman table must have, from the encoding's definition.
struct RomanAnchor {
  std::uint8_t byte;
  UniChar unit;
};
constexpr RomanAnchor kRomanAnchors[] = {
    {0x41, 0x0041}, {0x80, 0x00C4}, {0x8A, 0x00E4}, {0x8E, 0x00E9}, {0xA5, 0x2022},
    {0xA9, 0x00A9}, {0xAA, 0x2122}, {0xBD, 0x03A9}, {0xCA, 0x00A0}, {0xD2, 0x201C},
    {0xDB, 0x20AC}, {0xDE, 0xFB01}, {0xDF, 0xFB02}, {0xF0, 0xF8FF}, {0xFF, 0x02C7},
};

TEST(MacRoman, KnownBytesDecodeToTheirCharacters) {
  for (const RomanAnchor& a : kRomanAnchors) {
    EXPECT_EQ(fxplatform::MacRomanToUnicode(a.byte), a.unit) << "byte 0x" << std::hex << int{a.byte};
  }
}

TEST(MacRoman, EveryByteDecodesAndEncodesToItself) {
  Bytes all(256);
  for (int b = 0; b < 256; ++b) all[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
  Units units(256);
  fxplatform::DecodeMacRoman(all.data(), all.size(), units.data());

  // A bijection: 256 different characters, ASCII on itself.
  EXPECT_EQ(std::set<UniChar>(units.begin(), units.end()).size(), 256u);
  for (int b = 0; b < 0x80; ++b) EXPECT_EQ(units[static_cast<std::size_t>(b)], b);

  Bytes back(256);
  const CodecResult r = fxplatform::EncodeMacRoman(units.data(), units.size(), back.data(), back.size(), 0);
  ASSERT_EQ(r.status, CodecStatus::kOk);
  EXPECT_EQ(r.written, 256u);
  EXPECT_EQ(back, all);
}

// The reverse map answers exactly the 256 characters of the table: no unit
// outside it may map to a byte, which a stray entry in a shared page would do.
TEST(MacRoman, OnlyTableCharactersEncode) {
  std::vector<int> byteOf(0x10000, -1);
  for (int b = 0; b < 256; ++b) byteOf[fxplatform::MacRomanToUnicode(static_cast<std::uint8_t>(b))] = b;
  int encodable = 0;
  for (std::uint32_t u = 0; u <= 0xFFFF; ++u) {
    std::uint8_t byte = 0;
    const bool ok = fxplatform::UnicodeToMacRoman(static_cast<UniChar>(u), &byte);
    ASSERT_EQ(ok, byteOf[u] >= 0) << "unit 0x" << std::hex << u;
    if (ok) {
      ASSERT_EQ(byte, byteOf[u]) << "unit 0x" << std::hex << u;
      ++encodable;
    }
  }
  EXPECT_EQ(encodable, 256);
}

struct RomanEncodeCase {
  const char* name;
  Units units;
  std::uint8_t lossByte;
  std::optional<Bytes> bytes;
};
void PrintTo(const RomanEncodeCase& c, std::ostream* os) { *os << c.name; }

class MacRomanEncodeTest : public testing::TestWithParam<RomanEncodeCase> {};

TEST_P(MacRomanEncodeTest, LosesCharactersOutsideTheTable) {
  const RomanEncodeCase& c = GetParam();
  Bytes out(c.units.size());
  const CodecResult r =
      fxplatform::EncodeMacRoman(c.units.data(), c.units.size(), out.data(), out.size(), c.lossByte);
  if (!c.bytes) {
    EXPECT_EQ(r.status, CodecStatus::kInvalid);
    return;
  }
  ASSERT_EQ(r.status, CodecStatus::kOk);
  out.resize(r.written);
  EXPECT_EQ(out, *c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MacRomanEncodeTest,
    testing::Values(RomanEncodeCase{"CjkWithoutLossByte", {'a', 0x4E2D}, 0, std::nullopt},
                    RomanEncodeCase{"CjkWithLossByte", {'a', 0x4E2D, 'b'}, '?', Bytes{'a', '?', 'b'}},
                    // Latin-1 that Mac OS Roman lacks: U+00A6 broken bar.
                    RomanEncodeCase{"BrokenBarWithLossByte", {0x00A6}, '?', Bytes{'?'}},
                    // A pair is one character: one loss byte for two units.
                    RomanEncodeCase{"PairIsOneLoss", {0xD83D, 0xDE00, 'x'}, '?', Bytes{'?', 'x'}},
                    RomanEncodeCase{"LoneSurrogatesEachLost", {0xDE00, 0xD83D}, '?', Bytes{'?', '?'}},
                    RomanEncodeCase{"EuroAndAppleLogo", {0x20AC, 0xF8FF}, 0, Bytes{0xDB, 0xF0}}),
    [](const testing::TestParamInfo<RomanEncodeCase>& info) { return std::string(info.param.name); });

TEST(MacRoman, RefusesOutputThatDoesNotFit) {
  const Units text = {'a', 'b', 0x00E9};
  Bytes out(3);
  EXPECT_EQ(fxplatform::EncodeMacRoman(text.data(), 3, out.data(), 2, 0).status, CodecStatus::kNoRoom);
  EXPECT_EQ(fxplatform::EncodeMacRoman(text.data(), 3, out.data(), 3, 0).status, CodecStatus::kOk);
}

}  // namespace
