// The frame functions that the simulated host serves from the document's
// entries (fxhost/document/entry_store.h), exported by name from libfxhost.so:
//
//   FX_LoadTGF        fills the caller's frame with the entries of a staff
//                     slot's measure: an entry array of the host's own and
//                     entryCount (0 for a measure without entries). 0 for a
//                     null frame, a slot below 1 or a measure the score lacks.
//   FX_InsertEXENTRY  inserts count blank entries (rests) before index, which
//                     runs from 0 to entryCount.
//   FX_DeleteEXENTRY  removes count entries from index on.
//   FX_SaveTGF        stores the frame's first entryCount entries as the
//                     measure's entries. An entry whose noteCount lies
//                     outside 0..12 is damaged: the save answers 0 and
//                     stores nothing.
//   FX_ReduceEntries  drops the entries beyond entryCount and the array's
//                     spare room; the entries up to entryCount stay.
//   FX_FreeTGF        frees the entry array: entries null, entryCount 0
//                     (also when the record no longer matches the array).
//
// The host keeps each loaded frame by the address of the caller's frame
// record until it is freed (a second load into the same record frees the
// first). A frame the host did not load, or whose entries pointer or count
// no longer matches its array, is answered 0 and left alone.
#ifndef FXHOST_HOST_FRAME_HOST_FUNCTIONS_H
#define FXHOST_HOST_FRAME_HOST_FUNCTIONS_H

#include <cstddef>

#include "fxhost/base/export.h"

namespace fxhost {

// Frames loaded and not yet freed, for tests and reports.
FXHOST_API std::size_t LoadedFrameCount();

}  // namespace fxhost

#endif  // FXHOST_HOST_FRAME_HOST_FUNCTIONS_H
