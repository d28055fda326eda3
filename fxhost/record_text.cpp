/*
 * Renders a record's bytes for traces and messages.
 */
#include "fxhost/record_text.h"

#include <cstring>

namespace fxhost {

std::string RecordBytesText(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kWordsShown = 8;
  if (bytes.size() % 2 != 0 || bytes.size() > 2 * kWordsShown)
    return "(" + std::to_string(bytes.size()) + " bytes)";
  std::string text = "[";
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint16_t word;
    // memcpy reads each byte pair as one word in the machine's byte order without an unaligned
    // load. Six bytes give three numbers, and 17 bytes give "(17 bytes)".
    std::memcpy(&word, bytes.data() + i, 2);
    text += (i == 0 ? "" : " ") + std::to_string(word);
  }
  return text + "]";
}

}  // namespace fxhost
