/*
 * Reads and writes the score's entries as a JSON array of objects, each with a measure, a slot,
 * optional flags and its notes. Reading checks every item and throws Refusal with the path of the
 * bad value. Entries are gathered per (measure, slot) frame in file order and stored in the
 * document only after the whole array has passed, so a refused section stores no entries. Writing
 * walks EntryStore::All and emits the same shape, and returns nothing when the store is empty.
 */
#include "fxhost/formats/json/entry_section.h"

#include <cstdio>
#include <map>
#include <vector>

namespace fxhost {

namespace {

using json_checks::Child;
using json_checks::json;
using json_checks::Refusal;

// A flags word is either a hex string or an integer from 0 to 0xFFFFFFFF, so "0x80000000" and
// 2147483648 give the same word.
std::uint32_t ReadFlagsWord(const json& value, const std::string& at) {
  if (value.is_string()) {
    if (const auto number = json_checks::HexNumber(value.get<std::string>())) return *number;
    throw Refusal{at, "expected a flags word such as \"0x80000000\", found " + json_checks::Describe(value)};
  }
  return static_cast<std::uint32_t>(json_checks::IntegerIn(value, at, 0, 0xFFFFFFFF));
}

Note ReadNote(const json& value, const std::string& at) {
  Note note;
  if (value.is_object()) {
    json_checks::CheckKeys(value, at, {"id", "flags"});
    // The id must fit signed 16 bits, from -32768 to 32767.
    note.id = static_cast<std::int16_t>(
        json_checks::IntegerIn(json_checks::Required(value, at, "id"), Child(at, "id"), -32768, 32767));
    if (value.contains("flags")) note.flags = ReadFlagsWord(value["flags"], Child(at, "flags"));
    return note;
  }
  // A bare integer is a note with flags 0, the form WriteEntrySection uses for such notes.
  if (!value.is_number_integer()) {
    throw Refusal{
        at, "expected a note: its identifier, or {\"id\", \"flags\"}, found " + json_checks::Describe(value)};
  }
  note.id = static_cast<std::int16_t>(json_checks::IntegerIn(value, at, -32768, 32767));
  return note;
}

}  // namespace

void ReadEntrySection(const json& value, const std::string& at, Document& document) {
  if (!value.is_array())
    throw Refusal{at, "expected an array of entries, found " + json_checks::Describe(value)};
  std::map<FrameKey, std::vector<Entry>> frames;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& item = value[i];
    const std::string itemAt = Child(at, i);
    if (!item.is_object()) {
      throw Refusal{itemAt, "expected an entry {\"measure\", \"slot\", \"notes\"}, found " +
                                json_checks::Describe(item)};
    }
    json_checks::CheckKeys(item, itemAt, {"measure", "slot", "flags", "notes"});
    const json& measure = json_checks::Required(item, itemAt, "measure");
    // Checked first, since with no measures the allowed range of 1 to 0 would be empty.
    if (document.MeasureCount() == 0) throw Refusal{Child(itemAt, "measure"), "the score has no measures"};
    FrameKey key;
    key.measure = static_cast<std::int16_t>(
        json_checks::IntegerIn(measure, Child(itemAt, "measure"), 1, document.MeasureCount()));
    key.slot = static_cast<std::int16_t>(
        json_checks::IntegerIn(json_checks::Required(item, itemAt, "slot"), Child(itemAt, "slot"), 1, 32767));
    Entry entry;
    if (item.contains("flags")) {
      entry.flags =
          static_cast<std::uint8_t>(json_checks::IntegerIn(item["flags"], Child(itemAt, "flags"), 0, 255));
    }
    const json& notes = json_checks::Required(item, itemAt, "notes");
    const std::string notesAt = Child(itemAt, "notes");
    if (!notes.is_array())
      throw Refusal{notesAt, "expected an array of notes, found " + json_checks::Describe(notes)};
    // The count is checked before any note is read.
    if (notes.size() > static_cast<std::size_t>(EXENTRY_MAX_NOTES)) {
      throw Refusal{notesAt, std::to_string(notes.size()) + " notes: an entry holds at most 12"};
    }
    for (std::size_t k = 0; k < notes.size(); ++k)
      entry.notes.push_back(ReadNote(notes[k], Child(notesAt, k)));
    // The first use of a key creates an empty frame. Items for the same key anywhere in the array
    // append to it in file order.
    std::vector<Entry>& frame = frames[key];
    // Checked before the push, so the entry that would go past the limit is the one refused.
    if (frame.size() >= static_cast<std::size_t>(EntryStore::kMaxEntries)) {
      throw Refusal{itemAt, "slot " + std::to_string(key.slot) + " of measure " +
                                std::to_string(key.measure) + " has more than 32767 entries"};
    }
    frame.push_back(std::move(entry));
  }
  // Frames reach the document only here, after every item has passed.
  for (auto& [key, entries] : frames) document.Entries().SetFrame(key, std::move(entries));
}

std::optional<std::string> WriteEntrySection(const Document& document) {
  // No value lets the caller leave the section out.
  if (document.Entries().All().empty()) return std::nullopt;
  std::string text;
  for (const auto& [key, entries] : document.Entries().All()) {
    for (const Entry& entry : entries) {
      // The first entry opens the array, and each later one follows a comma.
      text += text.empty() ? "[\n" : ",\n";
      text += "    {\"measure\": " + std::to_string(key.measure) + ", \"slot\": " + std::to_string(key.slot);
      if (entry.flags != 0) text += ", \"flags\": " + std::to_string(entry.flags);
      text += ", \"notes\": [";
      for (std::size_t k = 0; k < entry.notes.size(); ++k) {
        const Note& note = entry.notes[k];
        text += k == 0 ? "" : ", ";
        // A note with flags 0 is written as its bare id. Any other note is written as an object
        // with hex-string flags, both forms that ReadNote reads back.
        if (note.flags == 0) {
          text += std::to_string(note.id);
        } else {
          char flags[16];
          std::snprintf(flags, sizeof flags, "0x%08X", note.flags);
          text += "{\"id\": " + std::to_string(note.id) + ", \"flags\": \"" + flags + "\"}";
        }
      }
      text += "]}";
    }
  }
  // Closes the array at the section's indentation.
  return text + "\n  ]";
}

}  // namespace fxhost
