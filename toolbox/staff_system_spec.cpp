/*
 * Each public call first maps the selector to one of two layouts and the host's release year to
 * new or old. A new host is read and written directly: the 28-byte form under its own tag and
 * version, the 20-byte form under the 20-byte version. An old host goes through LoadFromOldHost
 * and SaveToOldHost, which join or split the 20-byte record and entry 0 of the system's instrument
 * list.
 */
#include "toolbox/staff_system_spec.h"

#include <cstring>

#include "frame/finalepdk/version_store.h"
#include "toolbox/host_arithmetic.h"
#include "toolbox/instrument_lists.h"
#include "toolbox/record_access.h"

namespace fxtoolbox {

void OldToNewStaffSystem(const EDTOldStaffSystemSpec& old, const EDTInstrumentUsed& entry,
                         EDTStaffSystemSpec* spec) {
  // The old record carries no top, so it is taken from the list entry's offset.
  ApplyOldStaffSystemForm(old, spec);
  spec->top = Low16(entry.offset);
  spec->staffHeight = kNormalStaffHeight;
}

}  // namespace fxtoolbox

namespace {

using fxtoolbox::LoadRecord;
using fxtoolbox::SaveRecord;

constexpr int kNewSize = sizeof(EDTStaffSystemSpec);
constexpr int kOldSize = sizeof(EDTOldStaffSystemSpec);
// Bytes of the 28-byte layout that the old host's records hold.
constexpr std::size_t kOldHostBytes = offsetof(EDTStaffSystemSpec, reserved);
constexpr int kFirstNewHostYear = 2001;

bool IsNewHost() { return FTX_FinaleVersion() >= kFirstNewHostYear; }
bool Is28ByteLayout(int layout) { return layout >= kStaffSystemSpec28Version; }

// Loads a record of the given form into a buffer of its own; with the
// caller's buffer null only the load's answer counts.
template <typename Record>
unsigned short LoadForm(std::uint32_t tag, short system, int version, void* buffer) {
  Record record{};
  if (!LoadRecord(tag, system, 0, &record, sizeof record, version)) return 0;
  // Loading into a local first leaves the caller's buffer untouched when the load fails.
  if (buffer != nullptr) std::memcpy(buffer, &record, sizeof record);
  return 1;
}

unsigned short LoadFromOldHost(short system, void* buffer, int size, bool layout28) {
  EDTOldStaffSystemSpec old{};
  if (!LoadRecord(ot_STAFFSYSTEMSPEC, system, 0, &old, sizeof old)) return 0;
  // The size is checked only after the load, so a missing record gives 0 whatever the size.
  if (size != (layout28 ? kNewSize : kOldSize)) return 0;
  // A null buffer is answered from the system record alone, without reading the list entry.
  if (buffer == nullptr) return 1;
  if (!layout28) {
    std::memcpy(buffer, &old, sizeof old);
    return 1;
  }
  EDTInstrumentUsed entry{};
  if (!fxtoolbox::LoadListEntry(system, 0, &entry)) return 0;
  EDTStaffSystemSpec spec{};
  fxtoolbox::OldToNewStaffSystem(old, entry, &spec);
  std::memcpy(buffer, &spec, kOldHostBytes);
  return 1;
}

short SaveToOldHost(short system, const void* buffer) {
  EDTStaffSystemSpec spec;
  std::memcpy(&spec, buffer, sizeof spec);
  EDTInstrumentUsed entry{};
  if (!fxtoolbox::LoadListEntry(system, 0, &entry)) return 0;
  // The list entry is written before the system record; if its save fails, 0 is returned and the
  // system record is not written.
  entry.offset = spec.top;
  if (SaveRecord(ot_INSTRUMENTUSED, system, 0, &entry, sizeof entry) == 0) return 0;
  const EDTOldStaffSystemSpec old = OldStaffSystemForm(spec);
  return SaveRecord(ot_STAFFSYSTEMSPEC, system, 0, &old, sizeof old);
}

}  // namespace

unsigned short FTX_LoadStaffSystemSpec(short system, void* buffer, int size, int layout) {
  const bool layout28 = Is28ByteLayout(layout);
  if (!IsNewHost()) return LoadFromOldHost(system, buffer, size, layout28);
  if (layout28) {
    if (size != kNewSize) return 0;
    // The 28-byte form lives under its own tag, versioned by PDKTOOLS_RawFXTVersion.
    return LoadForm<EDTStaffSystemSpec>(ot_STAFFSYSTEMSPEC28, system, PDKTOOLS_RawFXTVersion(), buffer);
  }
  if (size != kOldSize) return 0;
  return LoadForm<EDTOldStaffSystemSpec>(ot_STAFFSYSTEMSPEC, system, kStaffSystemSpec20Version, buffer);
}

short FTX_SaveStaffSystemSpec(short system, void* buffer, int size, int layout) {
  // Unlike a load, a save with a null buffer just returns 0.
  if (buffer == nullptr) return 0;
  const bool layout28 = Is28ByteLayout(layout);
  if (size != (layout28 ? kNewSize : kOldSize)) return 0;
  if (IsNewHost()) {
    return layout28 ? SaveRecord(ot_STAFFSYSTEMSPEC28, system, 0, buffer, kNewSize, PDKTOOLS_RawFXTVersion())
                    : SaveRecord(ot_STAFFSYSTEMSPEC, system, 0, buffer, kOldSize, kStaffSystemSpec20Version);
  }
  // On an old host the 20-byte save uses the default interface version, not
  // kStaffSystemSpec20Version as on a new host.
  return layout28 ? SaveToOldHost(system, buffer)
                  : SaveRecord(ot_STAFFSYSTEMSPEC, system, 0, buffer, kOldSize);
}
