/*
 * Converts MusicXML bytes to UTF-8 and back again. DecodeText chooses the form from a byte order
 * mark or from where a zero byte falls in the first two bytes, and records it in DecodedText's
 * TextEncoding; DecodeUtf16 turns 16-bit units into code points and then UTF-8. EncodeText
 * reverses this from that same TextEncoding, restoring the mark if one was read. Unit and
 * AppendUnit read and write one unit in the chosen byte order.
 */
#include "fxhost/formats/musicxml/text_encoding.h"

#include <cstdint>

namespace fxhost::musicxml {

namespace {

using Form = TextEncoding::Form;

std::uint16_t Unit(std::string_view bytes, std::size_t at, Form form) {
  // The caller keeps at + 1 in range; in big endian the first byte is the high one.
  const auto lo = static_cast<unsigned char>(bytes[at]);
  const auto hi = static_cast<unsigned char>(bytes[at + 1]);
  return form == Form::kUtf16LittleEndian ? static_cast<std::uint16_t>(lo | hi << 8)
                                          : static_cast<std::uint16_t>(hi | lo << 8);
}

void AppendUtf8(std::string& out, std::uint32_t c) {
  // Two-byte example: U+00E9 gives 0xC3 0xA9.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUnit(std::string& out, std::uint16_t unit, Form form) {
  const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
  if (form == Form::kUtf16LittleEndian) {
    out += lo;
    out += hi;
  } else {
    out += hi;
    out += lo;
  }
}

Result<DecodedText> DecodeUtf16(std::string_view bytes, DecodedText decoded) {
  const Form form = decoded.encoding.form;
  // Refusing an odd count first means that Unit never reads past the end.
  if (bytes.size() % 2 != 0) return Fail("UTF-16 text with an odd number of bytes (cut short?)");
  decoded.utf8.reserve(bytes.size() / 2);
  // Counts newlines decoded so far, so that surrogate errors can name their line.
  std::size_t line = 1;
  auto lone = [&line] {
    return Fail("line " + std::to_string(line) +
                ": a lone UTF-16 surrogate (half of a character whose other half is missing)");
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint32_t c = Unit(bytes, i, form);
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate needs a whole unit after it, at bytes i + 2 and i + 3.
      if (i + 3 >= bytes.size()) return Fail("UTF-16 text ends inside a surrogate pair");
      const std::uint16_t low = Unit(bytes, i + 2, form);
      if (low < 0xDC00 || low > 0xDFFF) return lone();
      // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      // Skips the low unit; the loop step then moves past it.
      i += 2;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return lone();
    }
    if (c == '\n') ++line;
    AppendUtf8(decoded.utf8, c);
  }
  return decoded;
}

}  // namespace

Result<DecodedText> DecodeText(std::string_view bytes) {
  DecodedText decoded;
  auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
  if (starts("\xEF\xBB\xBF")) {
    decoded.encoding = {Form::kUtf8, true};
    // The remaining bytes are taken as UTF-8 without checks.
    decoded.utf8.assign(bytes.substr(3));
    return decoded;
  }
  if (starts("\xFF\xFE")) {
    decoded.encoding = {Form::kUtf16LittleEndian, true};
    return DecodeUtf16(bytes.substr(2), std::move(decoded));
  }
  if (starts("\xFE\xFF")) {
    decoded.encoding = {Form::kUtf16BigEndian, true};
    return DecodeUtf16(bytes.substr(2), std::move(decoded));
  }
  // Without a mark, UTF-16 shows as a zero byte beside the first character
  // ('<', or the white space before it), which in the prolog is ASCII.
  if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') {
    // For example '<' followed by a zero byte.
    decoded.encoding = {Form::kUtf16LittleEndian, false};
    return DecodeUtf16(bytes, std::move(decoded));
  }
  if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0') {
    // For example a zero byte followed by '<'.
    decoded.encoding = {Form::kUtf16BigEndian, false};
    return DecodeUtf16(bytes, std::move(decoded));
  }
  // Anything else, the empty input included, counts as UTF-8 without a mark and is copied as it
  // is.
  decoded.utf8.assign(bytes);
  return decoded;
}

std::string EncodeText(std::string_view utf8, const TextEncoding& encoding) {
  if (encoding.form == Form::kUtf8) return (encoding.byteOrderMark ? "\xEF\xBB\xBF" : "") + std::string(utf8);
  std::string out;
  out.reserve(utf8.size() * 2 + 2);
  // 0xFEFF in the chosen order writes FF FE or FE FF, the marks DecodeText recognises.
  if (encoding.byteOrderMark) AppendUnit(out, 0xFEFF, encoding.form);
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The text came from DecodeText or from our own edits, so it is well formed.
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    std::uint32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    // Stops at the end of the text rather than reading past it.
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) {
      c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    // The inverse of the pair join in DecodeUtf16: 0x1F600 becomes D83D followed by DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      AppendUnit(out, static_cast<std::uint16_t>(0xD800 + (c >> 10)), encoding.form);
      AppendUnit(out, static_cast<std::uint16_t>(0xDC00 + (c & 0x3FF)), encoding.form);
    } else {
      AppendUnit(out, static_cast<std::uint16_t>(c), encoding.form);
    }
  }
  return out;
}

}  // namespace fxhost::musicxml
