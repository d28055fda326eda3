/*
 * Escapes text bound for a terminal one byte at a time. TerminalText rewrites C0 controls, DEL and
 * UTF-8 encoded C1 controls as visible escapes and copies every other byte unchanged.
 * TerminalExcerpt trims the text to a byte limit at a character boundary before escaping it.
 */
#include "fxhost/base/terminal_text.h"

namespace fxhost {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      // The high nibble comes first, then the low one, so ESC (0x1B) prints as \x1B.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // A C1 control in UTF-8; some terminals take U+009B as ESC [.
      const auto low = static_cast<unsigned char>(text[++i]);
      out += "\\u00";
      out += kHex[low >> 4];
      out += kHex[low & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string TerminalExcerpt(std::string_view text, std::size_t max) {
  if (text.size() <= max) return TerminalText(text);
  // When text[max] is a continuation byte, cut steps back to that character's lead byte so the
  // whole character is dropped; text[max] exists because size > max here.
  std::size_t cut = max;
  // Back to the start of a UTF-8 character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // The ellipsis is added after escaping, and escapes grow the text, so the result can be longer
  // than max bytes.
  return TerminalText(text.substr(0, cut)) + "...";
}

}  // namespace fxhost
