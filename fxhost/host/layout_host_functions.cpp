/*
 * Serves the layout's records to FX_LoadEData and FX_SaveEData, and implements FX_SlotToInst and
 * FX_UpdateLayout, from the current document's layout model. FindRecord builds a record's bytes as
 * a caller of a given interface version sees them, filling only the fields the layout keeps and
 * leaving the rest zero. LoadLayoutRecord copies those bytes out. SaveLayoutRecord runs the same
 * lookup to prove the record exists and has exactly the caller's size, and only then lets Store
 * write the caller's bytes back. Store relies on that check for every index it uses. No layout
 * record is created or removed here.
 */
#include "fxhost/host/layout_host_functions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "frame/host/fx_functions.h"
#include "frame/host/fx_score_records.h"
#include "fxhost/base/export.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_call_text.h"
#include "fxhost/host/host_state.h"

namespace fxhost {

namespace {

// Decides, through StaffSystemForm28, whether the longer staff-system form and its separate tag
// are served at all.
bool IsNewHost() { return HostVersion() >= kNewStaffSystemHostVersion; }

// A record as the host hands it out: its bytes and their number.
struct LayoutRecordBytes {
  // The buffer is as large as EDTStaffSpec; the assert below and the one in Bytes refuse, at
  // compile time, any record that would not fit.
  std::array<unsigned char, sizeof(EDTStaffSpec)> bytes{};
  // Number of meaningful bytes at the front of the array; the bytes after them stay zero.
  int size = 0;
};
static_assert(sizeof(EDTMeasureSpec) <= sizeof(LayoutRecordBytes::bytes));

template <typename Record>
LayoutRecordBytes Bytes(const Record& record) {
  static_assert(sizeof(Record) <= sizeof(LayoutRecordBytes::bytes));
  LayoutRecordBytes out;
  // Copied byte for byte, so the caller receives the struct exactly as it lies in memory.
  std::memcpy(out.bytes.data(), &record, sizeof record);
  out.size = static_cast<int>(sizeof record);
  return out;
}

template <typename Record>
Record FromBytes(const void* data) {
  Record record;
  // Reads sizeof(Record) bytes from data, so the caller must guarantee that many are there; in
  // this file SaveLayoutRecord does so by matching the size before Store runs.
  std::memcpy(&record, data, sizeof record);
  return record;
}

// Whether the caller gets (or saves) a staff system in the 28-byte form.
std::optional<bool> StaffSystemForm28(std::uint32_t tag, int version) {
  // The separate long-form tag exists only on a new host; on an old host the answer is empty,
  // which FindRecord turns into no record.
  if (tag == ot_STAFFSYSTEMSPEC28) return IsNewHost() ? std::optional<bool>(true) : std::nullopt;
  // For the plain tag the answer is false (the old form) unless the host is new and the caller's
  // version reaches kStaffSystemSpec28Version. For example, a new host serving a caller with an
  // older version hands out the old form.
  return IsNewHost() && version >= kStaffSystemSpec28Version;
}

// Item n (numbered from 1) of a list, or null.
template <typename T>
const T* Numbered(const std::vector<T>& items, int n) {
  // Converts to a zero-based index after the range check: with three items, n 3 gives items[2],
  // while n 0 or n 4 gives null.
  return n >= 1 && n <= static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(n) - 1] : nullptr;
}

// Copies only staff, fallback and offset into a zeroed entry, so every other byte reads 0 on load
// and is dropped on save.
EDTInstrumentUsed KeptEntry(const EDTInstrumentUsed& entry) {
  EDTInstrumentUsed kept{};
  kept.staff = entry.staff;
  kept.fallback = entry.fallback;
  kept.offset = entry.offset;
  return kept;
}

// The record the key names, as the host hands it out to a caller of that
// interface version; none when the layout has no such record.
std::optional<LayoutRecordBytes> FindRecord(const Document& document, std::uint32_t tag, const EDataKey& key,
                                            int version) {
  const LayoutModel& layout = document.Layout();
  const int owner = key.owner;
  // List entries are keyed by list (owner) and zero-based slot (index); every other tag requires
  // index 0.
  if (tag == ot_INSTRUMENTUSED) {
    const std::vector<EDTInstrumentUsed>* list = layout.List(key.owner);
    if (list == nullptr || key.index < 0 || key.index >= static_cast<int>(list->size())) return std::nullopt;
    return Bytes(KeptEntry((*list)[static_cast<std::size_t>(key.index)]));
  }
  if (key.index != 0) return std::nullopt;
  if (tag == ot_MEASURESPEC) {
    if (!document.HasMeasure(owner)) return std::nullopt;
    EDTMeasureSpec measure{};
    const auto it = layout.measureFlags.find(owner);
    // A measure with no stored flags reads as 0, and Store erases the entry when 0 is saved, so an
    // absent entry and flags 0 mean the same.
    measure.flags = it == layout.measureFlags.end() ? 0 : it->second;
    return Bytes(measure);
  }
  if (tag == ot_STAFFSYSTEMSPEC || tag == ot_STAFFSYSTEMSPEC28) {
    const LayoutSystem* system = Numbered(layout.systems, owner);
    const std::optional<bool> form28 = StaffSystemForm28(tag, version);
    // No record when the system number is out of range, or when the long-form tag is asked of an
    // old host.
    if (system == nullptr || !form28) return std::nullopt;
    return *form28 ? Bytes(system->spec) : Bytes(OldStaffSystemForm(system->spec));
  }
  if (tag == ot_PAGESPEC) {
    const LayoutPage* page = Numbered(layout.pages, owner);
    // Pages are numbered from 1, like systems.
    return page == nullptr ? std::nullopt : std::optional<LayoutRecordBytes>(Bytes(page->spec));
  }
  if (tag == ot_STAFFSPEC) {
    // HasStaff guards the owner - 1 index into staffFlags below.
    if (!layout.HasStaff(owner)) return std::nullopt;
    EDTStaffSpec staff{};
    staff.flags = layout.staffFlags[static_cast<std::size_t>(owner) - 1];
    return Bytes(staff);
  }
  // Unit preferences and the two option records answer only for their one fixed owner; any other
  // owner falls through to no record.
  if (tag == ot_UNITPREFS && owner == 0) {
    EDTUnitPrefs prefs{};
    prefs.unitCode = layout.unitCode;
    return Bytes(prefs);
  }
  if (tag == ot_PARTEXTRACTION && owner == kPartExtractionOwner) {
    EDTOptionWords option{};
    // Only one word of the option record is filled, and it holds kExtractedPartSelected exactly
    // when a part is extracted.
    option.words[kPartExtractionWord] = layout.extractedPart ? kExtractedPartSelected : 0;
    return Bytes(option);
  }
  if (tag == ot_COLLISIONS && owner == kCollisionsOwner) {
    EDTOptionWords option{};
    option.words[kCollisionsWord] = layout.avoidCollisions ? kAvoidCollisionsBit : 0;
    return Bytes(option);
  }
  return std::nullopt;
}

// Stores a record that the caller saves over an existing one of the same
// size; false when the host keeps its layout instead.
bool Store(Document& document, std::uint32_t tag, const EDataKey& key, const void* data, int size) {
  // Precondition: FindRecord found this key for this tag and version, and size equals that
  // record's size. So every index below is in range and data holds size bytes.
  const LayoutModel& layout = document.Layout();
  const int owner = key.owner;
  if (tag == ot_INSTRUMENTUSED) {
    const auto entry = FromBytes<EDTInstrumentUsed>(data);
    // An entry naming no staff of the score is refused and the list stays unchanged; otherwise
    // only staff, fallback and offset are kept.
    if (!layout.HasStaff(entry.staff)) return false;
    (*document.MutableLayout().MutableList(key.owner))[static_cast<std::size_t>(key.index)] =
        KeptEntry(entry);
    return true;
  }
  if (tag == ot_MEASURESPEC) {
    const std::uint32_t flags = FromBytes<EDTMeasureSpec>(data).flags;
    auto& measureFlags = document.MutableLayout().measureFlags;
    if (flags == 0) {
      measureFlags.erase(owner);
    } else {
      measureFlags[owner] = flags;
    }
    return true;
  }
  if (tag == ot_STAFFSYSTEMSPEC || tag == ot_STAFFSYSTEMSPEC28) {
    const EDTStaffSystemSpec& kept = layout.systems[static_cast<std::size_t>(owner) - 1].spec;
    EDTStaffSystemSpec spec = kept;
    // A full-size buffer is taken whole. Any other size, which the size check leaves only for the
    // old form, is merged into a copy of the kept spec, so fields the old form lacks keep their
    // values.
    if (size == static_cast<int>(sizeof(EDTStaffSystemSpec))) {
      spec = FromBytes<EDTStaffSystemSpec>(data);
    } else {
      ApplyOldStaffSystemForm(FromBytes<EDTOldStaffSystemSpec>(data), &spec);
    }
    // The system's measure range belongs to the host's layout; a save that moves either bound is
    // refused and nothing is written.
    if (spec.firstMeasure != kept.firstMeasure || spec.nextFirstMeasure != kept.nextFirstMeasure)
      return false;
    document.MutableLayout().systems[static_cast<std::size_t>(owner) - 1].spec = spec;
    return true;
  }
  if (tag == ot_PAGESPEC) {
    const auto spec = FromBytes<EDTPageSpec>(data);
    // Likewise a save cannot change a page's first system.
    if (spec.firstSystem != layout.pages[static_cast<std::size_t>(owner) - 1].spec.firstSystem) return false;
    document.MutableLayout().pages[static_cast<std::size_t>(owner) - 1].spec = spec;
    return true;
  }
  if (tag == ot_STAFFSPEC) {
    document.MutableLayout().staffFlags[static_cast<std::size_t>(owner) - 1] =
        FromBytes<EDTStaffSpec>(data).flags;
    return true;
  }
  if (tag == ot_UNITPREFS) {
    document.MutableLayout().unitCode = FromBytes<EDTUnitPrefs>(data).unitCode;
    return true;
  }
  // Only the part-extraction and collisions tags reach here, because FindRecord answers no other
  // remaining tag.
  const auto option = FromBytes<EDTOptionWords>(data);
  if (tag == ot_PARTEXTRACTION) {
    // Part extraction needs the word to equal kExtractedPartSelected, while collisions test only
    // kAvoidCollisionsBit, so other bits in that word are ignored.
    document.MutableLayout().extractedPart = option.words[kPartExtractionWord] == kExtractedPartSelected;
  } else {
    document.MutableLayout().avoidCollisions = (option.words[kCollisionsWord] & kAvoidCollisionsBit) != 0;
  }
  return true;
}

}  // namespace

short LoadLayoutRecord(std::uint32_t tag, EDataKey* key, void* data, int* size, int version) {
  // The caller's *size is formatted before it can be overwritten, and only when tracing is on.
  const std::string sizeBefore = HostCallTraceOn() ? SizeText(size) : std::string();
  const Document* document = CurrentDocument();
  std::optional<LayoutRecordBytes> record;
  if (key != nullptr && document != nullptr) record = FindRecord(*document, tag, *key, version);
  short result = 0;
  if (record) {
    // Existence query: it succeeds and reports the size without touching any buffer.
    if (data == nullptr) {
      if (size != nullptr) *size = record->size;
      result = 1;
    } else if (size != nullptr && *size >= record->size) {
      std::memcpy(data, record->bytes.data(), static_cast<std::size_t>(record->size));
      *size = record->size;
      result = 1;
    }
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_LoadEData(%s, %s, %s, %s, 0x%X) -> %d", TagText(tag).c_str(), KeyText(key).c_str(),
                  PointerText(data), sizeBefore.c_str(), static_cast<unsigned>(version), result);
  }
  return result;
}

short SaveLayoutRecord(std::uint32_t tag, EDataKey* key, const void* data, int size, int version) {
  Document* document = CurrentDocument();
  short result = 0;
  if (key != nullptr && data != nullptr && document != nullptr) {
    const std::optional<LayoutRecordBytes> record = FindRecord(*document, tag, *key, version);
    // FindRecord both proves the record exists and gives its size for this version. For example, a
    // staff system saved in the old form by a caller that is served the long form fails the size
    // test. Store may still refuse. FX_SaveEData has already counted the call.
    if (record && size == record->size && Store(*document, tag, *key, data, size)) result = 1;
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_SaveEData(%s, %s, %s, %d, 0x%X) -> %d", TagText(tag).c_str(), KeyText(key).c_str(),
                  PointerText(data), size, static_cast<unsigned>(version), result);
  }
  return result;
}

}  // namespace fxhost

extern "C" {

FXHOST_API short FX_SlotToInst(short slot, short list, int version) {
  fxhost::CountHostCall();
  const fxhost::Document* document = fxhost::CurrentDocument();
  const std::vector<EDTInstrumentUsed>* entries =
      document != nullptr ? document->Layout().List(static_cast<std::uint16_t>(list)) : nullptr;
  // Slot is zero-based within the list named by list, the same pairing FindRecord uses for list
  // entries; any miss yields staff 0.
  const short staff = entries != nullptr && slot >= 0 && slot < static_cast<int>(entries->size())
                          ? (*entries)[static_cast<std::size_t>(slot)].staff
                          : short{0};
  fxhost::TraceHostCall("FX_SlotToInst(%d, %d, 0x%X) -> %d", slot, list, static_cast<unsigned>(version),
                        staff);
  return staff;
}

FXHOST_API void FX_UpdateLayout(short firstPage, short lastPage, int version) {
  fxhost::CountHostCall();
  fxhost::Document* document = fxhost::CurrentDocument();
  if (document != nullptr) {
    // Only a layout that changes becomes the score's own.
    const fxhost::LayoutModel& layout = document->Layout();
    bool changes = false;
    // Walks pages from max(first, 1) to the lesser of the page count and max(first, last). For
    // example, first 3 and last 1 check page 3 alone, and first 0 and last 9 on a four-page layout
    // check pages 1 to 4.
    for (int page = std::max<int>(firstPage, 1);
         page <= std::min<int>(std::max(firstPage, lastPage), layout.PageCount()); ++page) {
      // A page needs laying out when its stored first system differs from where laying out would
      // start it; once one differs, the later comparisons are skipped.
      changes = changes || layout.pages[static_cast<std::size_t>(page) - 1].spec.firstSystem !=
                               layout.LaidOutFirstSystem(page);
    }
    // LayOut gets the caller's bounds unchanged; when nothing differs, the stored layout stays as
    // it is.
    if (changes) document->MutableLayout().LayOut(firstPage, lastPage);
  }
  fxhost::TraceHostCall("FX_UpdateLayout(%d, %d, 0x%X)", firstPage, lastPage, static_cast<unsigned>(version));
}

}  // extern "C"
