// The host functions that serve the score's layout (fxhost/document/layout_model.h):
//
//   FX_LoadEData / FX_SaveEData, for the layout's tags (called from
//                  score_host_functions.cpp):
//     measures 'SOMS' {measure, 0}   136 bytes, the flags word at byte 20
//     staff systems 'SOSS' {system, 0}
//                                    28 bytes to callers of interface
//                                    0x06000200 or later on a new host, else
//                                    the 20-byte form; an old host (version
//                                    below 0x06000000) has only the 20-byte form
//     staff systems 0x4F025353      28 bytes, on a new host only
//     pages 'SOPS' {page, 0}         22 bytes; first system 0 until laid out
//     staves 'SOIS' {staff, 0}       136 bytes, the flags word at byte 44
//     list entries 'SOIu' {list, slot}  24 bytes: staff, fallback, offset
//     unit preferences 'pfgp' {0, 0} 66 bytes, the unit code at byte 30
//     part extraction 'ot23' {0xFFFE, 0} and collisions 'otFI' {10, 0},
//                                    12 bytes each
//     A load with a buffer needs a size of at least the record's and copies
//     the record (the size becomes the record's); without a buffer it asks
//     whether the record exists. A save needs the record's exact size and an
//     existing record; it keeps the host's layout: a staff system's measures
//     and a page's first system stay as they are (a save that changes them is
//     refused), a list entry must name a staff of the score. Bytes the host
//     does not keep read as 0. Layout records are neither created nor deleted.
//   FX_SlotToInst(slot, list)       the staff in that slot of the list, or 0
//   FX_UpdateLayout(first, last)    lays out pages first to last (first alone
//                                   when last is below it)
#ifndef FXHOST_HOST_LAYOUT_HOST_FUNCTIONS_H
#define FXHOST_HOST_LAYOUT_HOST_FUNCTIONS_H

#include <cstdint>

#include "frame/host/fx_types.h"

namespace fxhost {

short LoadLayoutRecord(std::uint32_t tag, EDataKey* key, void* data, int* size, int version);
short SaveLayoutRecord(std::uint32_t tag, EDataKey* key, const void* data, int size, int version);

}  // namespace fxhost

#endif  // FXHOST_HOST_LAYOUT_HOST_FUNCTIONS_H
