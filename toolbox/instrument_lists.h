// Instrument lists: how many staves a list holds, how many of them are
// visible, which list a caller means, and whether an entry's staff lies in
// the selected region.
//
// An instrument list is the set of entries {list, 0}, {list, 1}, ... up to
// the first missing index; each entry names the staff in its slot. List 0 is
// the score's, list n the staff system n's.
#ifndef TOOLBOX_INSTRUMENT_LISTS_H
#define TOOLBOX_INSTRUMENT_LISTS_H

#include "frame/host/fx_score_records.h"

extern "C" {
// The number of entries of the list, only those whose staff is visible when
// visibleOnly is non-zero; 0 when the list has no entry 0.
short QKGEN_CalcNoOfInstruments(short list, short visibleOnly);
// The number of entries of the list when all is non-zero, else of those whose
// staff is visible; -1 when the list has no entry 0 or, counting visible
// staves, a staff record is missing.
short FTX_CountInstruments(short list, short all);
// The list a caller means: kind 1 the score's list 0, 2 list number, 3 list
// 0xFFF8, 4 with number 1 to 8 the lists 0xFFDC to 0xFFE3. 0xFFFF for any
// other kind or number, or when the list has no entry 0.
unsigned short FTX_GetInstrumentList(short kind, short number);
// Whether the entry's staff stands in one of the region's slots, as the
// host's FX_SlotToInst tells them.
bool QKGEN_InstrumentWithinSelection(EDTInstrumentUsed* entry, EREGION* region);
}

namespace fxtoolbox {

// Loads entry {list, index}; false when the list has no such entry.
bool LoadListEntry(int list, int index, EDTInstrumentUsed* entry);

}  // namespace fxtoolbox

#endif  // TOOLBOX_INSTRUMENT_LISTS_H
