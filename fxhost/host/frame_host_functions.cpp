/*
 * Serves the host's frame functions from the current document's entry store. Loading converts a
 * measure's entries to EXENTRY into a vector the host keeps in a map keyed by the caller's frame
 * record address, then points the record at that vector. Insert, delete and reduce edit the vector
 * and republish the pointer and count. Saving converts the entries back and replaces the measure's
 * entries, and freeing drops the map entry. Every call other than load and free first checks
 * through Loaded that the record still matches the kept vector, and each call is counted and
 * traced.
 */
#include "fxhost/host/frame_host_functions.h"

#include <map>
#include <string>
#include <vector>

#include "frame/host/fx_functions.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_state.h"

using fxhost::HostCallTraceOn;
using fxhost::TraceHostCall;

namespace {

// key is the slot and measure the frame was loaded from, which FX_SaveTGF writes back to. entries
// is the array whose data the caller's record points at.
struct LoadedFrame {
  fxhost::FrameKey key;
  std::vector<EXENTRY> entries;
};

std::map<const EFRAME*, LoadedFrame>& LoadedFrames() {
  // Allocated once and never deleted, so the map is not destroyed at process exit.
  static auto* frames = new std::map<const EFRAME*, LoadedFrame>;
  return *frames;
}

// The frame as this host loaded it, or null when the caller's record no
// longer points at the host's array or counts more entries than it holds.
LoadedFrame* Loaded(const EFRAME* frame) {
  if (frame == nullptr) return nullptr;
  const auto it = LoadedFrames().find(frame);
  if (it == LoadedFrames().end()) return nullptr;
  LoadedFrame& loaded = it->second;
  const EXENTRY* entries = frame->entries;
  const int count = frame->entryCount;
  // Publish writes an empty vector as a null pointer, so an empty frame matches only null. The
  // count may be below the vector's size, for example after the caller lowers entryCount itself;
  // the edits then cut the vector down to that count first.
  const bool intact = entries == (loaded.entries.empty() ? nullptr : loaded.entries.data()) && count >= 0 &&
                      static_cast<std::size_t>(count) <= loaded.entries.size();
  return intact ? &loaded : nullptr;
}

// Growing or shrinking the vector can move its data, so every change sets the pointer again, not
// only the count.
void Publish(EFRAME* frame, LoadedFrame& loaded, int count) {
  frame->entries = loaded.entries.empty() ? nullptr : loaded.entries.data();
  frame->entryCount = static_cast<std::int16_t>(count);
}

// "[5 0 5] [] [r]": each entry's note identifiers, a rest's placeholder note as r.
std::string EntriesText(const EXENTRY* entries, int count) {
  constexpr int kShown = 8;
  std::string text;
  // At most eight entries are written; with ten entries the text ends " and 2 more".
  for (int i = 0; i < count && i < kShown; ++i) {
    const EXENTRY& entry = entries[i];
    const int notes = entry.noteCount;
    text += i == 0 ? "[" : " [";
    // A noteCount outside 0..EXENTRY_MAX_NOTES is printed as "N notes?" instead of reading notes
    // beyond the entry's array.
    if (notes < 0 || notes > EXENTRY_MAX_NOTES) {
      text += std::to_string(notes) + " notes?";
    } else {
      for (int k = 0; k < notes; ++k) {
        const std::uint32_t flags = entry.notes[k].noteFlags;
        if (k != 0) text += ' ';
        text += (flags & EXNOTE_RESTNOTE) != 0 ? std::string("r") : std::to_string(entry.notes[k].noteId);
      }
    }
    text += "]";
  }
  if (count > kShown) text += " and " + std::to_string(count - kShown) + " more";
  return text;
}

std::string FrameText(const EFRAME* frame) {
  if (frame == nullptr) return "";
  const int count = frame->entryCount;
  const EXENTRY* entries = frame->entries;
  if (count <= 0 || entries == nullptr) return " (no entries)";
  return " (" + std::to_string(count) + (count == 1 ? " entry: " : " entries: ") +
         EntriesText(entries, count) + ")";
}

// The trace names the record only as null or frame, never by address.
const char* FrameArgument(const EFRAME* frame) { return frame == nullptr ? "null" : "frame"; }

}  // namespace

namespace fxhost {
std::size_t LoadedFrameCount() { return LoadedFrames().size(); }
}  // namespace fxhost

extern "C" {

FXHOST_API short FX_LoadTGF(EFRAME* frame, short slot, short measure, int flags, int version) {
  fxhost::CountHostCall();
  const fxhost::Document* document = fxhost::CurrentDocument();
  short result = 0;
  // flags and version only appear in the trace. On failure the record is left untouched and 0 is
  // returned.
  if (frame != nullptr && document != nullptr && slot >= 1 && document->HasMeasure(measure)) {
    LoadedFrame loaded{{slot, measure}, {}};
    for (const fxhost::Entry& entry : document->Entries().Frame(loaded.key)) {
      loaded.entries.push_back(fxhost::ToExEntry(entry));
    }
    // Assigning into the map slot replaces any earlier load into the same record, freeing its
    // array. A measure without entries yields an empty vector, published as null entries and count
    // 0.
    LoadedFrame& kept = LoadedFrames()[frame] = std::move(loaded);
    Publish(frame, kept, static_cast<int>(kept.entries.size()));
    result = 1;
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_LoadTGF(%s, %d, %d, %d, 0x%X) -> %d%s", FrameArgument(frame), slot, measure, flags,
                  static_cast<unsigned>(version), result, result != 0 ? FrameText(frame).c_str() : "");
  }
  return result;
}

FXHOST_API short FX_InsertEXENTRY(EFRAME* frame, short index, int count, int version) {
  fxhost::CountHostCall();
  // Taken before the edit, so the trace line shows the frame both before and after.
  const std::string before = HostCallTraceOn() ? FrameText(frame) : std::string();
  short result = 0;
  if (LoadedFrame* loaded = Loaded(frame)) {
    const int entryCount = frame->entryCount;
    // index may equal entryCount, which inserts at the end. The limit is written as a subtraction
    // so that adding count cannot overflow. For example, with 3 entries, index 3 and count 2 give
    // 5 entries, the new two value-initialized.
    if (index >= 0 && index <= entryCount && count >= 1 &&
        count <= fxhost::EntryStore::kMaxEntries - entryCount) {
      // Drops entries beyond the caller's count, so the insert lands where the caller sees it.
      loaded->entries.resize(static_cast<std::size_t>(entryCount));
      loaded->entries.insert(loaded->entries.begin() + index, static_cast<std::size_t>(count), EXENTRY{});
      Publish(frame, *loaded, entryCount + count);
      result = 1;
    }
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_InsertEXENTRY(%s%s, %d, %d, 0x%X) -> %d%s", FrameArgument(frame), before.c_str(), index,
                  count, static_cast<unsigned>(version), result, result != 0 ? FrameText(frame).c_str() : "");
  }
  return result;
}

FXHOST_API short FX_DeleteEXENTRY(EFRAME* frame, short index, int count, int version) {
  fxhost::CountHostCall();
  const std::string before = HostCallTraceOn() ? FrameText(frame) : std::string();
  short result = 0;
  if (LoadedFrame* loaded = Loaded(frame)) {
    const int entryCount = frame->entryCount;
    // index must name an existing entry, and the range must end inside the array. With 5 entries
    // and index 3, a count of 2 removes the last two, but a count of 3 is refused.
    if (index >= 0 && index < entryCount && count >= 1 && count <= entryCount - index) {
      loaded->entries.resize(static_cast<std::size_t>(entryCount));
      loaded->entries.erase(loaded->entries.begin() + index, loaded->entries.begin() + index + count);
      Publish(frame, *loaded, entryCount - count);
      result = 1;
    }
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_DeleteEXENTRY(%s%s, %d, %d, 0x%X) -> %d%s", FrameArgument(frame), before.c_str(), index,
                  count, static_cast<unsigned>(version), result, result != 0 ? FrameText(frame).c_str() : "");
  }
  return result;
}

FXHOST_API short FX_SaveTGF(EFRAME* frame, int flags, int version) {
  fxhost::CountHostCall();
  fxhost::Document* document = fxhost::CurrentDocument();
  short result = 0;
  LoadedFrame* loaded = Loaded(frame);
  if (loaded != nullptr && document != nullptr) {
    // Only the first entryCount entries are converted, and the loop stops at the first entry that
    // fails. The measure's stored entries then stay as they were, and 0 is returned. Where they
    // are stored comes from the key kept at load, not from the record.
    std::vector<fxhost::Entry> entries(static_cast<std::size_t>(frame->entryCount));
    bool whole = true;
    for (std::size_t i = 0; i < entries.size() && whole; ++i)
      whole = FromExEntry(loaded->entries[i], &entries[i]);
    if (whole) {
      document->Entries().SetFrame(loaded->key, std::move(entries));
      result = 1;
    }
  }
  if (HostCallTraceOn()) {
    const std::string where = loaded != nullptr ? " slot " + std::to_string(loaded->key.slot) + " measure " +
                                                      std::to_string(loaded->key.measure)
                                                : std::string();
    TraceHostCall("FX_SaveTGF(%s%s, %d, 0x%X) -> %d%s%s", FrameArgument(frame), FrameText(frame).c_str(),
                  flags, static_cast<unsigned>(version), result, result != 0 ? " stored as" : "",
                  where.c_str());
  }
  return result;
}

FXHOST_API void FX_ReduceEntries(EFRAME* frame, short flags, int version) {
  fxhost::CountHostCall();
  if (LoadedFrame* loaded = Loaded(frame)) {
    const int count = frame->entryCount;
    loaded->entries.resize(static_cast<std::size_t>(count));
    // shrink_to_fit may move the data, hence the Publish after it. A frame that Loaded refuses is
    // left alone, and no result is given either way.
    loaded->entries.shrink_to_fit();
    Publish(frame, *loaded, count);
  }
  TraceHostCall("FX_ReduceEntries(%s%s, %d, 0x%X)", FrameArgument(frame), FrameText(frame).c_str(), flags,
                static_cast<unsigned>(version));
}

FXHOST_API short FX_FreeTGF(EFRAME* frame, int version) {
  fxhost::CountHostCall();
  short result = 0;
  // Freed even when the caller's record no longer matches the array: the
  // array is the host's to free either way.
  if (frame != nullptr && LoadedFrames().erase(frame) != 0) {
    // With its map entry gone, the record would fail Loaded anyway; clearing it stops the caller
    // from reading the released array.
    frame->entries = nullptr;
    frame->entryCount = 0;
    result = 1;
  }
  TraceHostCall("FX_FreeTGF(%s, 0x%X) -> %d", FrameArgument(frame), static_cast<unsigned>(version), result);
  return result;
}

}  // extern "C"
