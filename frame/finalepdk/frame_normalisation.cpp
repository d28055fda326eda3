#include "frame/finalepdk/frame_normalisation.h"

#include <cstring>

extern "C" {
unsigned char CanAddNoteRecordToRests = 1;
}

namespace fxpdk {

namespace {

// Note slots are packed, so their fields are read and assigned by value;
// no reference to one is ever taken.
std::int16_t NoteId(const EXENTRY& entry, int k) { return entry.notes[k].noteId; }

bool SharesId(const EXENTRY& entry, int count, int k) {
  const std::int16_t id = NoteId(entry, k);
  for (int other = 0; other < count; ++other) {
    if (other != k && NoteId(entry, other) == id) return true;
  }
  return false;
}

void GiveUniqueIds(EXENTRY& entry, int count) {
  int top = 0;
  for (int k = 0; k < count; ++k) top = NoteId(entry, k) > top ? NoteId(entry, k) : top;
  // Checked against the identifiers as they stand, so of two notes that share
  // one, the first gets a new identifier and the second keeps the old.
  for (int k = 0; k < count; ++k) {
    if (NoteId(entry, k) == 0 || SharesId(entry, count, k)) {
      ++top;
      entry.notes[k].noteId = static_cast<std::int16_t>(top);
    }
  }
  for (int k = 0; k < count; ++k) {
    const auto low5 = static_cast<std::uint32_t>(static_cast<std::uint16_t>(NoteId(entry, k))) & 0x1Fu;
    const std::uint32_t flags = entry.notes[k].noteFlags;
    entry.notes[k].noteFlags = (flags & ~EXNOTE_ID_MASK) | (low5 << EXNOTE_ID_SHIFT);
  }
}

}  // namespace

void NormaliseEntry(EXENTRY& entry, bool addNoteToRest) {
  const int count = entry.noteCount;
  if (count < 0 || count > EXENTRY_MAX_NOTES) return;
  if (count > 0) GiveUniqueIds(entry, count);
  if (count < EXENTRY_MAX_NOTES) {
    std::memset(&entry.notes[count], 0, sizeof(EXNOTE) * static_cast<std::size_t>(EXENTRY_MAX_NOTES - count));
  }
  if (count == 0 && addNoteToRest) {
    entry.noteCount = 1;
    entry.notes[0].noteFlags = EXNOTE_RESTNOTE;
    entry.entryFlags = static_cast<std::uint8_t>(entry.entryFlags | EXENTRY_RESTNOTE_ADDED);
  }
}

void NormaliseFrame(EFRAME* frame) {
  if (frame == nullptr) return;
  const int count = frame->entryCount;
  EXENTRY* entries = frame->entries;
  if (count < 1 || entries == nullptr) return;
  const bool addNoteToRest = CanAddNoteRecordToRests != 0;
  for (int i = 0; i < count; ++i) NormaliseEntry(entries[i], addNoteToRest);
}

}  // namespace fxpdk
