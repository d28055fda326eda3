// Inside the platform library: the text codecs behind the string objects.
// UTF-16 is the in-memory form; UTF-8 and Mac OS Roman are the 8-bit forms.
//
// Characters, not units, are what an encoder loses: a valid surrogate pair
// counts as one character (one loss byte), an unpaired surrogate as one.
//
// The functions are exported with default visibility so that tests and
// benchmarks can exercise the codecs directly; they are C++ and not part of
// the CoreFoundation stand-in's C interface.
#ifndef PLATFORM_TEXT_CODECS_H
#define PLATFORM_TEXT_CODECS_H

#include <cstddef>
#include <cstdint>

#include "platform/cf_base.h"

#define FXPLATFORM_CXX_API __attribute__((visibility("default")))

namespace fxplatform {

enum class CodecStatus {
  kOk,
  kInvalid,  // malformed input, or a character the target cannot hold and no loss byte
  kNoRoom,   // the output does not fit in the capacity given
};

struct CodecResult {
  CodecStatus status;
  std::size_t written;  // output elements written; meaningful only for kOk
};

// Strict UTF-8 to UTF-16. dest needs room for length units: UTF-8 never yields
// more UTF-16 units than it has bytes. Overlong forms, encoded surrogates
// (U+D800..U+DFFF), values above U+10FFFF, bytes F5..FF, stray continuation
// bytes and truncated sequences make the whole input invalid. Zero bytes are
// ordinary characters (U+0000); a byte order mark is kept as U+FEFF.
FXPLATFORM_CXX_API CodecResult DecodeUtf8(const std::uint8_t* src, std::size_t length, UniChar* dest);

// UTF-16 to UTF-8 into at most capacity bytes (no terminator is written).
// An unpaired surrogate becomes lossByte, or makes the input invalid when
// lossByte is 0: UTF-8 cannot carry a lone surrogate.
FXPLATFORM_CXX_API CodecResult EncodeUtf8(const UniChar* src, std::size_t count, std::uint8_t* dest,
                                          std::size_t capacity, std::uint8_t lossByte);

// Mac OS Roman to UTF-16; every byte is a character, so this cannot fail.
// dest needs room for length units.
FXPLATFORM_CXX_API void DecodeMacRoman(const std::uint8_t* src, std::size_t length, UniChar* dest);

// UTF-16 to Mac OS Roman into at most capacity bytes. A character outside the
// encoding (a surrogate pair counts as one) becomes lossByte, or makes the
// input invalid when lossByte is 0. Output never exceeds count bytes.
FXPLATFORM_CXX_API CodecResult EncodeMacRoman(const UniChar* src, std::size_t count, std::uint8_t* dest,
                                              std::size_t capacity, std::uint8_t lossByte);

// Single characters of Mac OS Roman, for callers that map one at a time.
FXPLATFORM_CXX_API UniChar MacRomanToUnicode(std::uint8_t byte);
// False when Mac OS Roman has no byte for the unit.
FXPLATFORM_CXX_API bool UnicodeToMacRoman(UniChar unit, std::uint8_t* byte);

}  // namespace fxplatform

#endif  // PLATFORM_TEXT_CODECS_H
