// The "records" section of a score file: the host's data records other than
// tempo records (fxhost/document/record_store.h), one object each.
//
//   "records": [
//     {"tag": "otOA", "owner": 0, "index": 0, "words": [1, 2, 3, 4, 5, 6]},
//     {"tag": "0x4F156649", "owner": 1, "index": 0, "hex": "0102..."}
//   ]
//
// "tag" is four characters ("otOA", the first in the tag's most significant
// byte), or a number: a JSON integer or a text "0x" and up to eight hex
// digits (a text of exactly four characters is always the characters).
// "owner" runs from 0 to 65535 and "index" from 0 to 32767. The bytes are
// given once: as "words", 16-bit words in the machine's order (from -32768
// to 65535, a negative word standing for its two's complement), or as "hex",
// two hex digits a byte. Each tag's size rule applies (12 bytes for the
// 'ot' records, at least 252 for 0x4F156649), and a key may hold one record.
// Records are written ordered by tag, owner and index, as words when they
// have at most 16 words, else as hex.
//
// Internal to libfxhost: the score file reader calls these.
#ifndef FXHOST_FORMATS_JSON_RECORD_SECTION_H
#define FXHOST_FORMATS_JSON_RECORD_SECTION_H

#include <optional>
#include <string>

#include "fxhost/base/json_checks.h"
#include "fxhost/document/score_document.h"

namespace fxhost {

// Reads the section into the document's record store; a fault throws
// json_checks::Refusal at its place.
void ReadRecordSection(const json_checks::json& value, const std::string& at, Document& document);
// The section's JSON text, or none when the document holds no such records.
std::optional<std::string> WriteRecordSection(const Document& document);

}  // namespace fxhost

#endif  // FXHOST_FORMATS_JSON_RECORD_SECTION_H
