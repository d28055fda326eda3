// The byte encodings a MusicXML text comes in. The importer works on UTF-8;
// a file that came as UTF-16 is written back as UTF-16 in the same byte
// order, with its byte order mark when it had one, so that an export changes
// nothing but the tempo.
#ifndef FXHOST_FORMATS_MUSICXML_TEXT_ENCODING_H
#define FXHOST_FORMATS_MUSICXML_TEXT_ENCODING_H

#include <string>
#include <string_view>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"

namespace fxhost::musicxml {

struct TextEncoding {
  enum class Form { kUtf8, kUtf16LittleEndian, kUtf16BigEndian };
  Form form = Form::kUtf8;
  bool byteOrderMark = false;
};

struct DecodedText {
  std::string utf8;  // without the byte order mark
  TextEncoding encoding;
};

// Recognises UTF-8 (with or without a byte order mark) and UTF-16 in either
// byte order (by its mark, or by an ASCII first character of 16 bits). Refuses
// UTF-16 that is cut in half or holds a lone surrogate (naming its line).
FXHOST_API Result<DecodedText> DecodeText(std::string_view bytes);

// The UTF-8 text in the encoding given; the inverse of DecodeText.
FXHOST_API std::string EncodeText(std::string_view utf8, const TextEncoding& encoding);

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_TEXT_ENCODING_H
