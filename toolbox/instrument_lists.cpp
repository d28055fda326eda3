/*
 * Counts and picks instrument lists by loading entries {list, index} from index 0 upward until the
 * first load fails, going no further than kLastRecordNumber. Both counters first check that entry
 * 0 exists and then share CountEntries. They differ only in what they answer for a missing list
 * and in whether a missing staff record ends the count. A staff's visibility comes from StaffFlags
 * and IsVisible.
 */
#include "toolbox/instrument_lists.h"

#include "frame/host/fx_functions.h"
#include "toolbox/record_access.h"
#include "toolbox/staff_visibility.h"

namespace fxtoolbox {

bool LoadListEntry(int list, int index, EDTInstrumentUsed* entry) {
  return LoadRecord(ot_INSTRUMENTUSED, list, index, entry, sizeof *entry);
}

}  // namespace fxtoolbox

namespace {

using fxtoolbox::kLastRecordNumber;
using fxtoolbox::LoadListEntry;

bool HasEntryZero(int list) {
  return fxtoolbox::RecordExists(ot_INSTRUMENTUSED, list, 0, sizeof(EDTInstrumentUsed));
}

// The list's entries counted, only visible staves when visibleOnly; -1 when
// missingStaffFails and a counted staff has no record.
int CountEntries(int list, bool visibleOnly, bool missingStaffFails) {
  int count = 0;
  EDTInstrumentUsed entry{};
  // The walk stops at the first missing index, so entries after a gap are not counted.
  for (int index = 0; index <= kLastRecordNumber && LoadListEntry(list, index, &entry); ++index) {
    if (!visibleOnly) {
      ++count;
      continue;
    }
    bool loaded = false;
    const std::uint16_t flags = fxtoolbox::StaffFlags(entry.staff, &loaded);
    // Without missingStaffFails the loop goes on and judges the staff by whatever flags StaffFlags
    // returned.
    if (!loaded && missingStaffFails) return -1;
    if (fxtoolbox::IsVisible(flags)) ++count;
  }
  return count;
}

}  // namespace

short QKGEN_CalcNoOfInstruments(short list, short visibleOnly) {
  if (!HasEntryZero(list)) return 0;
  // A missing staff record never fails this count.
  return static_cast<short>(CountEntries(list, visibleOnly != 0, false));
}

short FTX_CountInstruments(short list, short all) {
  if (!HasEntryZero(list)) return -1;
  // Here all == 0 selects visible-only counting, the reverse sense of visibleOnly in
  // QKGEN_CalcNoOfInstruments.
  return static_cast<short>(CountEntries(list, all == 0, true));
}

unsigned short FTX_GetInstrumentList(short kind, short number) {
  constexpr unsigned short kNone = 0xFFFF;
  unsigned short list = kNone;
  switch (kind) {
    case 1: list = 0; break;
    case 2: list = static_cast<unsigned short>(number); break;
    case 3: list = 0xFFF8; break;
    case 4:
      // Number 1 gives 1 - 37 = -36, stored as 0xFFDC.
      if (number < 1 || number > 8) return kNone;
      // Lists 0xFFDC to 0xFFE3: number - 37 in 16 bits.
      list = static_cast<unsigned short>(number - 37);
      break;
    default: return kNone;
  }
  // A list is returned only when its entry 0 exists, so a list with no entries also gives 0xFFFF.
  return HasEntryZero(list) ? list : kNone;
}

bool QKGEN_InstrumentWithinSelection(EDTInstrumentUsed* entry, EREGION* region) {
  if (entry == nullptr || region == nullptr) return false;
  const EREGION r = *region;
  // Slots are walked inclusively; an endSlot below startSlot matches nothing.
  for (int slot = r.startSlot; slot <= r.endSlot; ++slot) {
    if (FX_SlotToInst(static_cast<short>(slot), r.instrumentList, PDK_INTERFACE_VERSION) == entry->staff) {
      return true;
    }
  }
  return false;
}
