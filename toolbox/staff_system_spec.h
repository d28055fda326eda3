// A staff system's record in the layout the caller names, whatever the age of
// the host: the 28-byte layout (selector 0x06000200 or more) or the 20-byte
// layout (anything less). A new host (release year 2001 or later) keeps both
// forms; an old one only the 20-byte record, with the system's top offset in
// entry 0 of the system's instrument list, and the 28-byte layout is
// converted from and to those two.
#ifndef TOOLBOX_STAFF_SYSTEM_SPEC_H
#define TOOLBOX_STAFF_SYSTEM_SPEC_H

#include "frame/host/fx_score_records.h"

extern "C" {
// Reads the system's record into buffer (size must be 28 or 20 to match the
// layout). With a null buffer only asks whether the record exists. 1 on
// success, else 0. On an old host a 28-byte read leaves bytes 24 to 27 of the
// buffer as they were and sets byte 22 to 96.
unsigned short FTX_LoadStaffSystemSpec(short system, void* buffer, int size, int layout);
// Writes the system's record from buffer in the layout named. The host's
// result of the last save (non-zero for success), or 0. On an old host a
// 28-byte save stores the top offset in the list entry first; when the
// system record's save fails after that, the entry keeps its new offset.
short FTX_SaveStaffSystemSpec(short system, void* buffer, int size, int layout);
}

namespace fxtoolbox {

// The old host's 20-byte record and its list entry's offset as the 28-byte
// layout (bytes 24 to 27, which the old host does not keep, left as they were).
void OldToNewStaffSystem(const EDTOldStaffSystemSpec& old, const EDTInstrumentUsed& entry,
                         EDTStaffSystemSpec* spec);

}  // namespace fxtoolbox

#endif  // TOOLBOX_STAFF_SYSTEM_SPEC_H
