// The normalisation that the frame bindings (FX_InsertEXENTRY,
// FX_DeleteEXENTRY, FX_SaveTGF, FX_ReduceEntries) apply to the caller's frame,
// in place, before the host sees it: every note of an entry gets a nonzero
// identifier of its own, its flags repeat the identifier's low five bits, the
// unused note slots are cleared, and a rest may get a placeholder note.
#ifndef FRAME_FINALEPDK_FRAME_NORMALISATION_H
#define FRAME_FINALEPDK_FRAME_NORMALISATION_H

#include "frame/host/fx_types.h"

extern "C" {
// Whether a rest gets a placeholder note. Exported; 1 at load. Read at each
// call, so that a host may change it between calls.
extern unsigned char CanAddNoteRecordToRests;
}

namespace fxpdk {

// Does nothing for a null frame, a frame without entries (entryCount below 1)
// or a null entry array. An entry whose noteCount lies outside 0..12 is not
// a shape the normalisation knows: it passes untouched, and nothing outside
// its 12 note slots is ever read or written.
void NormaliseFrame(EFRAME* frame);

// One entry, as NormaliseFrame does it for each.
void NormaliseEntry(EXENTRY& entry, bool addNoteToRest);

}  // namespace fxpdk

#endif  // FRAME_FINALEPDK_FRAME_NORMALISATION_H
