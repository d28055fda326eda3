// The "entries" section of a score file: the entries of each staff slot's
// measures (fxhost/document/entry_store.h), one object per entry, in order.
//
//   "entries": [
//     {"measure": 3, "slot": 1, "notes": [5, 0, 5]},
//     {"measure": 3, "slot": 1, "notes": []},
//     {"measure": 4, "slot": 1, "flags": 1, "notes": [{"id": 0, "flags": "0x80000000"}]}
//   ]
//
// "measure" is a measure of the score, "slot" runs from 1 to 32767, "flags"
// (optional, 0) is the entry's flags byte, and "notes" lists up to 12 notes,
// none for a rest. A note is its identifier (-32768 to 32767), or an object
// with "id" and "flags" (the 32-bit flags word, a number or a text "0x" and
// up to eight hex digits). Each entry is appended to its slot's measure; a
// measure holds at most 32767 entries. Entries are written by slot, measure
// and order, a note as its bare identifier when its flags are 0.
//
// Internal to libfxhost: the score file reader calls these.
#ifndef FXHOST_FORMATS_JSON_ENTRY_SECTION_H
#define FXHOST_FORMATS_JSON_ENTRY_SECTION_H

#include <optional>
#include <string>

#include "fxhost/base/json_checks.h"
#include "fxhost/document/score_document.h"

namespace fxhost {

// Reads the section into the document's entries (the measures must have
// been read); a fault throws json_checks::Refusal at its place.
void ReadEntrySection(const json_checks::json& value, const std::string& at, Document& document);
// The section's JSON text, or none when the document holds no entries.
std::optional<std::string> WriteEntrySection(const Document& document);

}  // namespace fxhost

#endif  // FXHOST_FORMATS_JSON_ENTRY_SECTION_H
