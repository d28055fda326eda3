// The entries (notes, chords, rests) of the score as the simulated host
// keeps them: for each staff slot and measure, the entries in order, each
// with its flags byte and up to 12 notes, a note being its identifier and
// flags word. That is all of an entry that the host interface names; the
// host keeps nothing of an entry's other bytes.
#ifndef FXHOST_DOCUMENT_ENTRY_STORE_H
#define FXHOST_DOCUMENT_ENTRY_STORE_H

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/base/export.h"

namespace fxhost {

struct Note {
  std::int16_t id = 0;
  std::uint32_t flags = 0;
  bool operator==(const Note&) const = default;
};

struct Entry {
  std::uint8_t flags = 0;
  std::vector<Note> notes;  // at most EXENTRY_MAX_NOTES; none for a rest
  bool operator==(const Entry&) const = default;
};

struct FrameKey {
  std::int16_t slot = 0;
  std::int16_t measure = 0;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison
  auto operator<=>(const FrameKey&) const = default;
};

class FXHOST_API EntryStore {
 public:
  // Entries of one frame are counted by a signed 16-bit number.
  static constexpr int kMaxEntries = 32767;

  // The frame's entries (empty when it has none).
  const std::vector<Entry>& Frame(const FrameKey& key) const;
  // Replaces the frame's entries; an empty list removes the frame.
  void SetFrame(const FrameKey& key, std::vector<Entry> entries);
  // Every frame that holds entries, ordered by slot and measure.
  const std::map<FrameKey, std::vector<Entry>>& All() const { return frames_; }
  std::size_t EntryCount() const;

 private:
  std::map<FrameKey, std::vector<Entry>> frames_;
};

// The host's layout of an entry from the model and back. An entry whose
// noteCount lies outside 0..12 has no model: FromExEntry gives false.
FXHOST_API EXENTRY ToExEntry(const Entry& entry);
FXHOST_API bool FromExEntry(const EXENTRY& exEntry, Entry* entry);

}  // namespace fxhost

#endif  // FXHOST_DOCUMENT_ENTRY_STORE_H
