/*
 * Converts record tags between numbers and text and shows a record's bytes in brief. ParseTag
 * reads four printable characters through FX_FOURCC, or else a hex number. TagText writes a tag
 * back as quoted characters, or as eight hex digits when any byte is unprintable. RecordBytesText
 * lists a short, even-sized record as 16-bit words.
 */
#include "fxhost/document/record_text.h"

#include <cstdio>
#include <cstring>

#include "fxhost/base/json_checks.h"

namespace fxhost {

Result<std::uint32_t> ParseTag(std::string_view text) {
  const std::string expected =
      "a tag is four characters such as \"otOA\", or a number such as \"0x4F156649\"";
  // Any four-character text is tried as characters first, so "0x12" becomes a tag of the
  // characters '0', 'x', '1', '2' and never the number 0x12.
  if (text.size() == 4) {
    for (char c : text) {
      if (c < 0x20 || c > 0x7E)
        return Fail(nlohmann::json(std::string(text)).dump() + " is no tag: " + expected);
    }
    return FX_FOURCC(text[0], text[1], text[2], text[3]);
  }
  if (const auto number = json_checks::HexNumber(text)) return *number;
  return Fail(nlohmann::json(std::string(text)).dump() + " is no tag: " + expected);
}

std::string RecordBytesText(std::span<const std::uint8_t> bytes) {
  // Words are shown only up to 16 bytes. Twelve bytes give six words, while 18 bytes or any odd
  // count give, for example, "(18 bytes)".
  constexpr std::size_t kWordsShown = 8;
  // Appended to, not prefixed (GCC 12 -O3 warns falsely of overlapping copies).
  if (bytes.size() % 2 != 0 || bytes.size() > 2 * kWordsShown) {
    std::string text = "(";
    text += std::to_string(bytes.size());
    return text + " bytes)";
  }
  std::string text = "[";
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint16_t word;
    // memcpy reads the word in the machine's byte order and needs no alignment of the byte span.
    std::memcpy(&word, bytes.data() + i, 2);
    if (i != 0) text += ' ';
    text += std::to_string(word);
  }
  return text + "]";
}

std::string TagText(unsigned int tag) {
  // Sixteen characters hold both forms: six for 'abcd' and ten for 0xXXXXXXXX, each plus the
  // terminator.
  char text[16];
  const char c[4] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                     static_cast<char>(tag)};
  bool printable = true;
  // Every byte must lie in 0x20 to 0x7E. 0x6F744143 prints as 'otAC', but a tag holding byte 0x01
  // prints in hex.
  for (char ch : c) printable = printable && ch >= 0x20 && ch < 0x7F;
  if (printable) {
    std::snprintf(text, sizeof text, "'%c%c%c%c'", c[0], c[1], c[2], c[3]);
  } else {
    std::snprintf(text, sizeof text, "0x%08X", tag);
  }
  return text;
}

}  // namespace fxhost
