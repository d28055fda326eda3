// The UTF-8 and Mac OS Roman codecs of the platform library and the string
// utilities built on them, each checked against a plain reference written
// here: the well-formed UTF-8 byte ranges as a table, and the Mac OS Roman
// mapping as a list of its upper half.
//
// The first input byte picks what is checked, the rest is the text:
//   0  bytes decoded as UTF-8, and encoded back when they are valid
//   1  bytes decoded as Mac OS Roman, and encoded back
//   2  UTF-16 units (byte pairs) encoded as UTF-8 and as Mac OS Roman, with a
//      loss byte and an output room taken from the input
//   3  a zero-terminated 8-bit text through the UTF-16 string utilities:
//      8-bit to UTF-16 with either flag and a room, and back with a room
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/text_codecs.h"
#include "strings/uni_string_util.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Units = std::vector<UniChar>;

// ---- the reference ---------------------------------------------------------

// Well-formed UTF-8: for each lead byte range, the range of its second byte;
// every later byte is 80..BF.
struct Utf8Form {
  std::uint8_t leadLow, leadHigh, length, secondLow, secondHigh;
};
constexpr Utf8Form kUtf8Forms[] = {
    {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

void AppendUtf16(char32_t c, Units* out) {
  if (c < 0x10000) {
    out->push_back(static_cast<UniChar>(c));
  } else {
    out->push_back(static_cast<UniChar>(0xD800 + ((c - 0x10000) >> 10)));
    out->push_back(static_cast<UniChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  }
}

std::optional<Units> ReferenceDecodeUtf8(const Bytes& in) {
  Units out;
  std::size_t i = 0;
  while (i < in.size()) {
    const Utf8Form* form = nullptr;
    for (const Utf8Form& f : kUtf8Forms) {
      if (in[i] >= f.leadLow && in[i] <= f.leadHigh) form = &f;
    }
    if (form == nullptr || in.size() - i < form->length) return std::nullopt;
    char32_t c = form->length == 1 ? in[i] : in[i] & (0xFF >> (form->length + 1));
    for (std::size_t k = 1; k < form->length; ++k) {
      const std::uint8_t b = in[i + k];
      const bool inRange = k == 1 ? b >= form->secondLow && b <= form->secondHigh : b >= 0x80 && b <= 0xBF;
      if (!inRange) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    AppendUtf16(c, &out);
    i += form->length;
  }
  return out;
}

// A character of UTF-16 text: a code point, or an unpaired surrogate.
struct Character {
  char32_t value;
  bool unpaired;
  std::size_t units;
};

Character CharacterAt(const Units& units, std::size_t i) {
  const UniChar u = units[i];
  if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
      units[i + 1] <= 0xDFFF) {
    return {0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00), false, 2};
  }
  return {u, u >= 0xD800 && u <= 0xDFFF, 1};
}

// Empty when an unpaired surrogate meets a loss byte of 0.
std::optional<Bytes> ReferenceEncodeUtf8(const Units& units, std::uint8_t lossByte) {
  Bytes out;
  for (std::size_t i = 0; i < units.size();) {
    const Character c = CharacterAt(units, i);
    i += c.units;
    if (c.unpaired) {
      if (lossByte == 0) return std::nullopt;
      out.push_back(lossByte);
    } else if (c.value < 0x80) {
      out.push_back(static_cast<std::uint8_t>(c.value));
    } else if (c.value < 0x800) {
      out.insert(out.end(), {static_cast<std::uint8_t>(0xC0 | (c.value >> 6)),
                             static_cast<std::uint8_t>(0x80 | (c.value & 0x3F))});
    } else if (c.value < 0x10000) {
      out.insert(out.end(), {static_cast<std::uint8_t>(0xE0 | (c.value >> 12)),
                             static_cast<std::uint8_t>(0x80 | ((c.value >> 6) & 0x3F)),
                             static_cast<std::uint8_t>(0x80 | (c.value & 0x3F))});
    } else {
      out.insert(out.end(), {static_cast<std::uint8_t>(0xF0 | (c.value >> 18)),
                             static_cast<std::uint8_t>(0x80 | ((c.value >> 12) & 0x3F)),
                             static_cast<std::uint8_t>(0x80 | ((c.value >> 6) & 0x3F)),
                             static_cast<std::uint8_t>(0x80 | (c.value & 0x3F))});
    }
  }
  return out;
}

// Mac OS Roman: the bytes below 0x80 are ASCII; these are 0x80 to 0xFF.
constexpr std::array<UniChar, 128> kRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

UniChar ReferenceRomanToUnicode(std::uint8_t byte) { return byte < 0x80 ? byte : kRomanHigh[byte - 0x80]; }

std::optional<std::uint8_t> ReferenceUnicodeToRoman(char32_t c) {
  for (int b = 0; b < 256; ++b) {
    if (ReferenceRomanToUnicode(static_cast<std::uint8_t>(b)) == c) return static_cast<std::uint8_t>(b);
  }
  return std::nullopt;
}

std::optional<Bytes> ReferenceEncodeRoman(const Units& units, std::uint8_t lossByte) {
  Bytes out;
  for (std::size_t i = 0; i < units.size();) {
    const Character c = CharacterAt(units, i);
    i += c.units;
    const std::optional<std::uint8_t> byte = c.unpaired ? std::nullopt : ReferenceUnicodeToRoman(c.value);
    if (!byte && lossByte == 0) return std::nullopt;
    out.push_back(byte ? *byte : lossByte);
  }
  return out;
}

// ---- helpers -----------------------------------------------------------------

std::string Hex(const std::uint8_t* data, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0xF];
    text += ' ';
  }
  return text;
}

std::string Hex(const Bytes& bytes) { return Hex(bytes.data(), bytes.size()); }

std::string Hex(const Units& units) {
  std::string text;
  for (UniChar u : units) text += std::to_string(u) + " ";
  return text;
}

// Room: the output's length, or a little less or more, as the input says.
std::size_t RoomAround(std::size_t length, std::uint8_t choice) {
  const std::size_t shift = choice % 5;
  if (shift < 2) return length >= shift + 1 ? length - shift - 1 : 0;
  return length + (shift - 2);
}

// ---- the checks ----------------------------------------------------------------

void CheckUtf8Decoding(const Bytes& in) {
  Units decoded(in.size() + 1, 0xFFFF);
  const fxplatform::CodecResult result = fxplatform::DecodeUtf8(in.data(), in.size(), decoded.data());
  const std::optional<Units> expected = ReferenceDecodeUtf8(in);
  FUZZ_CHECK((result.status == fxplatform::CodecStatus::kOk) == expected.has_value(), "bytes " + Hex(in));
  FUZZ_CHECK(decoded[in.size()] == 0xFFFF, "wrote past the room it was given: " + Hex(in));
  if (!expected) return;
  decoded.resize(result.written);
  FUZZ_CHECK(decoded == *expected, "bytes " + Hex(in) + " gave " + Hex(decoded) + ", not " + Hex(*expected));

  // Valid UTF-8 encodes back to the same bytes in exactly their room, and
  // finds no room in one byte less.
  Bytes encoded(in.size() + 1, 0xAA);
  const fxplatform::CodecResult back =
      fxplatform::EncodeUtf8(decoded.data(), decoded.size(), encoded.data(), in.size(), 0);
  FUZZ_CHECK(back.status == fxplatform::CodecStatus::kOk && back.written == in.size(), Hex(in));
  FUZZ_CHECK(std::equal(in.begin(), in.end(), encoded.begin()) && encoded[in.size()] == 0xAA, Hex(in));
  if (!in.empty()) {
    const fxplatform::CodecResult tight =
        fxplatform::EncodeUtf8(decoded.data(), decoded.size(), encoded.data(), in.size() - 1, 0);
    FUZZ_CHECK(tight.status == fxplatform::CodecStatus::kNoRoom, Hex(in));
  }
}

void CheckRomanDecoding(const Bytes& in) {
  Units decoded(in.size() + 1, 0xFFFF);
  fxplatform::DecodeMacRoman(in.data(), in.size(), decoded.data());
  FUZZ_CHECK(decoded[in.size()] == 0xFFFF, "wrote past the room it was given: " + Hex(in));
  for (std::size_t i = 0; i < in.size(); ++i) {
    FUZZ_CHECK(
        decoded[i] == ReferenceRomanToUnicode(in[i]) && fxplatform::MacRomanToUnicode(in[i]) == decoded[i],
        "byte " + Hex(&in[i], 1) + " gave " + std::to_string(decoded[i]));
    std::uint8_t byte = 0;
    FUZZ_CHECK(fxplatform::UnicodeToMacRoman(decoded[i], &byte) && byte == in[i], Hex(&in[i], 1));
  }
  decoded.resize(in.size());
  Bytes encoded(in.size() + 1, 0xAA);
  const fxplatform::CodecResult back =
      fxplatform::EncodeMacRoman(decoded.data(), decoded.size(), encoded.data(), in.size(), 0);
  FUZZ_CHECK(back.status == fxplatform::CodecStatus::kOk && back.written == in.size(), Hex(in));
  FUZZ_CHECK(std::equal(in.begin(), in.end(), encoded.begin()) && encoded[in.size()] == 0xAA, Hex(in));
}

using Encoder = fxplatform::CodecResult (*)(const UniChar*, std::size_t, std::uint8_t*, std::size_t,
                                            std::uint8_t);
using ReferenceEncoder = std::optional<Bytes> (*)(const Units&, std::uint8_t);

void CheckEncoding(const char* name, Encoder encode, ReferenceEncoder reference, const Units& units,
                   std::uint8_t lossByte, std::uint8_t roomChoice) {
  const std::optional<Bytes> expected = reference(units, lossByte);
  const std::size_t room = RoomAround(expected ? expected->size() : units.size() * 4, roomChoice);
  Bytes out(room + 1, 0xAA);
  const fxplatform::CodecResult result = encode(units.data(), units.size(), out.data(), room, lossByte);
  const std::string seen = std::string(name) + ": units " + Hex(units) + "loss byte " +
                           std::to_string(lossByte) + ", room " + std::to_string(room);
  FUZZ_CHECK(out[room] == 0xAA, seen + ": wrote past its room");
  if (!expected) {
    FUZZ_CHECK(result.status != fxplatform::CodecStatus::kOk, seen + ": not refused");
    return;
  }
  if (expected->size() > room) {
    FUZZ_CHECK(result.status == fxplatform::CodecStatus::kNoRoom, seen + ": does not fit, yet not refused");
    return;
  }
  FUZZ_CHECK(result.status == fxplatform::CodecStatus::kOk && result.written == expected->size() &&
                 std::equal(expected->begin(), expected->end(), out.begin()),
             seen + ": gave " + Hex(out.data(), result.written) + ", not " + Hex(*expected));
}

Units UnitsOf(const std::uint8_t* data, std::size_t size) {
  Units units;
  for (std::size_t i = 0; i + 1 < size; i += 2)
    units.push_back(static_cast<UniChar>(data[i] | (data[i + 1] << 8)));
  return units;
}

// The 8-bit text up to its terminator through the string utilities.
void CheckStringUtilities(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const short flag = (data[0] & 1) != 0 ? 1 : 0;
  const std::uint8_t roomChoice = data[1];
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);  // NUL-terminated by c_str()
  const Bytes bytes(text.begin(), std::find(text.begin(), text.end(), '\0'));

  // Flag 0 reads UTF-8 and falls back to Mac OS Roman; any other flag reads
  // Mac OS Roman, which takes every byte.
  Units expected;
  const std::optional<Units> utf8 = flag == 0 ? ReferenceDecodeUtf8(bytes) : std::nullopt;
  if (utf8) {
    expected = *utf8;
  } else {
    for (std::uint8_t b : bytes) expected.push_back(ReferenceRomanToUnicode(b));
  }
  const std::size_t count = RoomAround(expected.size() + 1, roomChoice);
  Units dest(count + 1, 0xFFFF);
  FinPIUniStringUtil::UniChar_Utf16encode(dest.data(), text.c_str(), count, flag);
  const std::string seen =
      "bytes " + Hex(bytes) + "flag " + std::to_string(flag) + " count " + std::to_string(count);
  FUZZ_CHECK(dest[count] == 0xFFFF, seen + ": wrote past its room");
  if (count == 0) {
    FUZZ_CHECK(dest[0] == 0xFFFF, seen + ": wrote into no room");
    return;
  }
  const std::size_t kept = std::min(expected.size(), count - 1);
  FUZZ_CHECK(
      std::equal(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(kept), dest.begin()) &&
          dest[kept] == 0,
      seen + ": gave " + Hex(Units(dest.begin(), dest.begin() + static_cast<std::ptrdiff_t>(kept) + 1)));

  // Back to 8-bit, all or nothing: what was read, up to the first zero unit.
  Units units(dest.begin(), std::find(dest.begin(), dest.end(), 0));
  units.push_back(0);
  const Units body(units.begin(), units.end() - 1);
  struct Back {
    const char* name;
    char* (*encode)(char*, const unsigned short*, unsigned long);
    std::optional<Bytes> expected;
  };
  const Back backs[] = {
      {"UniChar_Utf8encode", &FinPIUniStringUtil::UniChar_Utf8encode, ReferenceEncodeUtf8(body, 0)},
      {"UniChar_Nativeencode", &FinPIUniStringUtil::UniChar_Nativeencode, ReferenceEncodeRoman(body, '?')},
  };
  for (const Back& back : backs) {
    const std::size_t full = back.expected ? back.expected->size() + 1 : 1;
    const std::size_t sizeGiven = RoomAround(full, static_cast<std::uint8_t>(roomChoice / 5));
    std::vector<char> out(sizeGiven + 1, 'Z');
    back.encode(out.data(), units.data(), sizeGiven);
    const std::string at = seen + ", " + back.name + " size " + std::to_string(sizeGiven);
    FUZZ_CHECK(out[sizeGiven] == 'Z', at + ": wrote past its room");
    if (sizeGiven == 0) continue;
    if (!back.expected || back.expected->size() + 1 > sizeGiven) {
      FUZZ_CHECK(out[0] == '\0', at + ": not the empty text");
    } else {
      FUZZ_CHECK(std::equal(back.expected->begin(), back.expected->end(), out.begin(),
                            [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }) &&
                     out[back.expected->size()] == '\0',
                 at + ": wrong bytes");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const Bytes rest(data + 1, data + size);
  switch (mode % 4) {
    case 0: CheckUtf8Decoding(rest); break;
    case 1: CheckRomanDecoding(rest); break;
    case 2:
      if (rest.size() >= 2) {
        const Units units = UnitsOf(rest.data() + 2, rest.size() - 2);
        // Loss bytes: none (0) or '?'; a raw byte would not tell loss from text.
        const std::uint8_t lossByte = (rest[0] & 1) != 0 ? '?' : 0;
        CheckEncoding("EncodeUtf8", &fxplatform::EncodeUtf8, &ReferenceEncodeUtf8, units, lossByte, rest[1]);
        CheckEncoding("EncodeMacRoman", &fxplatform::EncodeMacRoman, &ReferenceEncodeRoman, units, lossByte,
                      static_cast<std::uint8_t>(rest[1] / 5));
      }
      break;
    default: CheckStringUtilities(rest.data(), rest.size()); break;
  }
  return 0;
}
