/*
 * Stores entries by slot and measure in an ordered map and converts one entry to and from the
 * host's fixed EXENTRY layout.
 */
#include "fxhost/document/entry_store.h"

namespace fxhost {

const std::vector<Entry>& EntryStore::Frame(const FrameKey& key) const {
  // A missing frame yields this shared empty list so that a reference can always be returned.
  static const std::vector<Entry> kNone;
  const auto it = frames_.find(key);
  return it == frames_.end() ? kNone : it->second;
}

void EntryStore::SetFrame(const FrameKey& key, std::vector<Entry> entries) {
  // Removing empty lists keeps All() free of frames without entries.
  if (entries.empty()) {
    frames_.erase(key);
  } else {
    frames_[key] = std::move(entries);
  }
}

std::size_t EntryStore::EntryCount() const {
  std::size_t count = 0;
  for (const auto& [key, entries] : frames_) count += entries.size();
  return count;
}

EXENTRY ToExEntry(const Entry& entry) {
  EXENTRY exEntry{};
  exEntry.entryFlags = entry.flags;
  exEntry.noteCount = static_cast<std::int16_t>(entry.notes.size());
  for (std::size_t k = 0; k < entry.notes.size() && k < EXENTRY_MAX_NOTES; ++k) {
    exEntry.notes[k].noteId = entry.notes[k].id;
    exEntry.notes[k].noteFlags = entry.notes[k].flags;
  }
  return exEntry;
}

bool FromExEntry(const EXENTRY& exEntry, Entry* entry) {
  const int count = exEntry.noteCount;
  // Checked before entry is touched, so on false the entry keeps its old contents.
  if (count < 0 || count > EXENTRY_MAX_NOTES) return false;
  entry->flags = exEntry.entryFlags;
  entry->notes.clear();
  for (int k = 0; k < count; ++k)
    entry->notes.push_back(Note{exEntry.notes[k].noteId, exEntry.notes[k].noteFlags});
  return true;
}

}  // namespace fxhost
