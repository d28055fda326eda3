/*
 * Converts between plug-ins' 8-bit texts, windows' UTF-16 and UTF-8 through the platform codecs.
 * Every UTF-8 output from UTF-16 goes through EncodeUtf8.
 */
#include "fxhost/dialogs/dialog_text.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/text_codecs.h"

namespace fxhost {

namespace {

std::string EncodeUtf8(const UniChar* units, std::size_t count) {
  // A unit becomes at most three bytes; a surrogate pair, two units, four.
  std::string utf8(count * 3, '\0');
  // Unpaired surrogates are written as '?'; any other codec failure gives the empty text.
  const fxplatform::CodecResult result =
      fxplatform::EncodeUtf8(units, count, reinterpret_cast<std::uint8_t*>(utf8.data()), utf8.size(), '?');
  utf8.resize(result.status == fxplatform::CodecStatus::kOk ? result.written : 0);
  return utf8;
}

}  // namespace

std::string HostTextToUtf8(const char* text) {
  if (text == nullptr) return {};
  const std::size_t length = std::strlen(text);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  // Decoding UTF-8 never yields more UTF-16 units than there are bytes, so length units are
  // enough.
  std::vector<UniChar> units(length);
  // The decoded units are only a validity check; valid input is returned as its own bytes.
  if (fxplatform::DecodeUtf8(bytes, length, units.data()).status == fxplatform::CodecStatus::kOk) {
    return std::string(text, length);
  }
  // Mac OS Roman maps each byte to one unit, so all length units are filled.
  fxplatform::DecodeMacRoman(bytes, length, units.data());
  return EncodeUtf8(units.data(), units.size());
}

std::string Utf16ToUtf8(const unsigned short* text) {
  if (text == nullptr) return {};
  std::size_t count = 0;
  while (text[count] != 0) ++count;
  return EncodeUtf8(reinterpret_cast<const UniChar*>(text), count);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  return EncodeUtf8(reinterpret_cast<const UniChar*>(text.data()), text.size());
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::vector<UniChar> units(text.size());
  const fxplatform::CodecResult result =
      fxplatform::DecodeUtf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), units.data());
  if (result.status != fxplatform::CodecStatus::kOk) return {};
  // Only the units the codec wrote are kept; the rest of the buffer is dropped.
  return std::u16string(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(result.written));
}

}  // namespace fxhost
