#include "platform/text_codecs.h"

#include <array>
#include <cstring>

namespace fxplatform {
namespace {

// Mac OS Roman bytes 0x80..0xFF; 0x00..0x7F are ASCII.
constexpr std::array<UniChar, 128> kMacRomanHigh = {
    // 0x80
    0x00C4,
    0x00C5,
    0x00C7,
    0x00C9,
    0x00D1,
    0x00D6,
    0x00DC,
    0x00E1,
    0x00E0,
    0x00E2,
    0x00E4,
    0x00E3,
    0x00E5,
    0x00E7,
    0x00E9,
    0x00E8,
    // 0x90
    0x00EA,
    0x00EB,
    0x00ED,
    0x00EC,
    0x00EE,
    0x00EF,
    0x00F1,
    0x00F3,
    0x00F2,
    0x00F4,
    0x00F6,
    0x00F5,
    0x00FA,
    0x00F9,
    0x00FB,
    0x00FC,
    // 0xA0
    0x2020,
    0x00B0,
    0x00A2,
    0x00A3,
    0x00A7,
    0x2022,
    0x00B6,
    0x00DF,
    0x00AE,
    0x00A9,
    0x2122,
    0x00B4,
    0x00A8,
    0x2260,
    0x00C6,
    0x00D8,
    // 0xB0
    0x221E,
    0x00B1,
    0x2264,
    0x2265,
    0x00A5,
    0x00B5,
    0x2202,
    0x2211,
    0x220F,
    0x03C0,
    0x222B,
    0x00AA,
    0x00BA,
    0x03A9,
    0x00E6,
    0x00F8,
    // 0xC0
    0x00BF,
    0x00A1,
    0x00AC,
    0x221A,
    0x0192,
    0x2248,
    0x2206,
    0x00AB,
    0x00BB,
    0x2026,
    0x00A0,
    0x00C0,
    0x00C3,
    0x00D5,
    0x0152,
    0x0153,
    // 0xD0
    0x2013,
    0x2014,
    0x201C,
    0x201D,
    0x2018,
    0x2019,
    0x00F7,
    0x25CA,
    0x00FF,
    0x0178,
    0x2044,
    0x20AC,
    0x2039,
    0x203A,
    0xFB01,
    0xFB02,
    // 0xE0
    0x2021,
    0x00B7,
    0x201A,
    0x201E,
    0x2030,
    0x00C2,
    0x00CA,
    0x00C1,
    0x00CB,
    0x00C8,
    0x00CD,
    0x00CE,
    0x00CF,
    0x00CC,
    0x00D3,
    0x00D4,
    // 0xF0
    0xF8FF,
    0x00D2,
    0x00DA,
    0x00DB,
    0x00D9,
    0x0131,
    0x02C6,
    0x02DC,
    0x00AF,
    0x02D8,
    0x02D9,
    0x02DA,
    0x00B8,
    0x02DD,
    0x02DB,
    0x02C7,
};

// The reverse map as a two-level table: the unit's high byte picks a page of
// 256 bytes, the low byte the entry. The 128 characters fall on ten pages, so
// this stays a few KiB and answers with two loads instead of a search.
// Entry 0 means "not in Mac OS Roman" (ASCII never reaches the table).
constexpr std::size_t kMaxPages = 16;

struct ReverseTable {
  std::array<std::uint8_t, 256> pageOf{};                            // 0: no page
  std::array<std::array<std::uint8_t, 256>, kMaxPages + 1> pages{};  // page 0 stays empty
};

constexpr ReverseTable BuildReverseTable() {
  ReverseTable table;
  std::size_t used = 0;
  for (std::size_t i = 0; i < kMacRomanHigh.size(); ++i) {
    const UniChar unit = kMacRomanHigh[i];
    const std::size_t high = unit >> 8;
    if (table.pageOf[high] == 0) table.pageOf[high] = static_cast<std::uint8_t>(++used);
    table.pages[table.pageOf[high]][unit & 0xFF] = static_cast<std::uint8_t>(0x80 + i);
  }
  return table;
}

constexpr std::size_t CountPages() {
  std::array<bool, 256> seen{};
  std::size_t n = 0;
  for (UniChar unit : kMacRomanHigh) {
    if (!seen[unit >> 8]) {
      seen[unit >> 8] = true;
      ++n;
    }
  }
  return n;
}
static_assert(CountPages() <= kMaxPages, "reverse table needs more pages");

constexpr ReverseTable kReverse = BuildReverseTable();

// Byte of the unit, or 0 when Mac OS Roman lacks it; unit must be >= 0x80.
inline std::uint8_t ReverseLookup(UniChar unit) {
  return kReverse.pages[kReverse.pageOf[unit >> 8]][unit & 0xFF];
}

constexpr std::uint64_t kAsciiBytesMask = 0x8080808080808080ull;
constexpr std::uint64_t kAsciiUnitsMask = 0xFF80FF80FF80FF80ull;

inline bool IsHighSurrogate(UniChar u) { return (u & 0xFC00) == 0xD800; }
inline bool IsLowSurrogate(UniChar u) { return (u & 0xFC00) == 0xDC00; }
inline bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

constexpr CodecResult Fail(CodecStatus status) { return CodecResult{status, 0}; }

// Most text is ASCII: widens sixteen bytes per step while it lasts. The
// fixed-length copy compiles to vector widening.
inline void WidenAsciiRun(const std::uint8_t*& p, const std::uint8_t* end, UniChar*& out) {
  while (end - p >= 16) {
    std::uint64_t w0, w1;
    std::memcpy(&w0, p, sizeof w0);
    std::memcpy(&w1, p + 8, sizeof w1);
    if (((w0 | w1) & kAsciiBytesMask) != 0) break;
    for (int i = 0; i < 16; ++i) out[i] = p[i];
    p += 16;
    out += 16;
  }
}

// Decodes the sequence that starts at p with a byte of 0x80 or more into out;
// returns the bytes it took, or 0 when it is invalid.
inline std::size_t DecodeSequence(const std::uint8_t* p, const std::uint8_t* end, UniChar*& out) {
  const std::uint8_t b0 = p[0];
  // 80..BF cannot lead; C0 and C1 could only start overlong two-byte forms.
  if (b0 < 0xC2) return 0;
  if (b0 < 0xE0) {
    if (end - p < 2 || !IsContinuation(p[1])) return 0;
    *out++ = static_cast<UniChar>(((b0 & 0x1F) << 6) | (p[1] & 0x3F));
    return 2;
  }
  if (b0 < 0xF0) {
    if (end - p < 3) return 0;
    // E0 80..9F would be overlong; ED A0..BF would encode a surrogate.
    const std::uint8_t lo = b0 == 0xE0 ? 0xA0 : 0x80;
    const std::uint8_t hi = b0 == 0xED ? 0x9F : 0xBF;
    if (p[1] < lo || p[1] > hi || !IsContinuation(p[2])) return 0;
    *out++ = static_cast<UniChar>(((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    return 3;
  }
  if (b0 < 0xF5) {
    if (end - p < 4) return 0;
    // F0 80..8F would be overlong; F4 90..BF would pass U+10FFFF.
    const std::uint8_t lo = b0 == 0xF0 ? 0x90 : 0x80;
    const std::uint8_t hi = b0 == 0xF4 ? 0x8F : 0xBF;
    if (p[1] < lo || p[1] > hi || !IsContinuation(p[2]) || !IsContinuation(p[3])) return 0;
    const std::uint32_t cp =
        ((b0 & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    const std::uint32_t v = cp - 0x10000;
    out[0] = static_cast<UniChar>(0xD800 | (v >> 10));
    out[1] = static_cast<UniChar>(0xDC00 | (v & 0x3FF));
    out += 2;
    return 4;
  }
  return 0;  // F5..FF start nothing valid
}

}  // namespace

CodecResult DecodeUtf8(const std::uint8_t* src, std::size_t length, UniChar* dest) {
  const std::uint8_t* p = src;
  const std::uint8_t* const end = src + length;
  UniChar* out = dest;
  while (p < end) {
    WidenAsciiRun(p, end, out);
    if (p == end) break;
    if (p[0] < 0x80) {
      *out++ = p[0];
      ++p;
      continue;
    }
    const std::size_t taken = DecodeSequence(p, end, out);
    if (taken == 0) return Fail(CodecStatus::kInvalid);
    p += taken;
  }
  return CodecResult{CodecStatus::kOk, static_cast<std::size_t>(out - dest)};
}

CodecResult EncodeUtf8(const UniChar* src, std::size_t count, std::uint8_t* dest, std::size_t capacity,
                       std::uint8_t lossByte) {
  std::size_t i = 0;
  std::uint8_t* out = dest;
  std::uint8_t* const end = dest + capacity;
  while (i < count) {
    // ASCII runs narrow sixteen units per step.
    while (count - i >= 16 && end - out >= 16) {
      std::uint64_t w[4];
      std::memcpy(w, src + i, sizeof w);
      if (((w[0] | w[1] | w[2] | w[3]) & kAsciiUnitsMask) != 0) break;
      for (int k = 0; k < 16; ++k) out[k] = static_cast<std::uint8_t>(src[i + k]);
      i += 16;
      out += 16;
    }
    if (i == count) break;

    const UniChar u = src[i];
    if (u < 0x80) {
      if (end == out) return Fail(CodecStatus::kNoRoom);
      *out++ = static_cast<std::uint8_t>(u);
      ++i;
    } else if (u < 0x800) {
      if (end - out < 2) return Fail(CodecStatus::kNoRoom);
      out[0] = static_cast<std::uint8_t>(0xC0 | (u >> 6));
      out[1] = static_cast<std::uint8_t>(0x80 | (u & 0x3F));
      out += 2;
      ++i;
    } else if ((u & 0xF800) != 0xD800) {
      if (end - out < 3) return Fail(CodecStatus::kNoRoom);
      out[0] = static_cast<std::uint8_t>(0xE0 | (u >> 12));
      out[1] = static_cast<std::uint8_t>(0x80 | ((u >> 6) & 0x3F));
      out[2] = static_cast<std::uint8_t>(0x80 | (u & 0x3F));
      out += 3;
      ++i;
    } else if (IsHighSurrogate(u) && i + 1 < count && IsLowSurrogate(src[i + 1])) {
      if (end - out < 4) return Fail(CodecStatus::kNoRoom);
      const std::uint32_t cp =
          0x10000 + ((static_cast<std::uint32_t>(u) & 0x3FF) << 10) + (src[i + 1] & 0x3FF);
      out[0] = static_cast<std::uint8_t>(0xF0 | (cp >> 18));
      out[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F));
      out[2] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
      out[3] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
      out += 4;
      i += 2;
    } else {
      if (lossByte == 0) return Fail(CodecStatus::kInvalid);
      if (end == out) return Fail(CodecStatus::kNoRoom);
      *out++ = lossByte;
      ++i;
    }
  }
  return CodecResult{CodecStatus::kOk, static_cast<std::size_t>(out - dest)};
}

void DecodeMacRoman(const std::uint8_t* src, std::size_t length, UniChar* dest) {
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t b = src[i];
    dest[i] = b < 0x80 ? b : kMacRomanHigh[b - 0x80];
  }
}

CodecResult EncodeMacRoman(const UniChar* src, std::size_t count, std::uint8_t* dest, std::size_t capacity,
                           std::uint8_t lossByte) {
  std::size_t i = 0;
  std::size_t written = 0;
  while (i < count) {
    if (written == capacity) return Fail(CodecStatus::kNoRoom);
    const UniChar u = src[i];
    std::uint8_t byte = u < 0x80 ? static_cast<std::uint8_t>(u) : ReverseLookup(u);
    if (u >= 0x80 && byte == 0) {
      if (lossByte == 0) return Fail(CodecStatus::kInvalid);
      byte = lossByte;
      // A whole pair is one lost character, not two.
      if (IsHighSurrogate(u) && i + 1 < count && IsLowSurrogate(src[i + 1])) ++i;
    }
    dest[written++] = byte;
    ++i;
  }
  return CodecResult{CodecStatus::kOk, written};
}

UniChar MacRomanToUnicode(std::uint8_t byte) { return byte < 0x80 ? byte : kMacRomanHigh[byte - 0x80]; }

bool UnicodeToMacRoman(UniChar unit, std::uint8_t* byte) {
  if (unit < 0x80) {
    *byte = static_cast<std::uint8_t>(unit);
    return true;
  }
  const std::uint8_t b = ReverseLookup(unit);
  if (b == 0) return false;
  *byte = b;
  return true;
}

}  // namespace fxplatform
