// Depth counters kept by the bindings around host edits, mass edits and
// loaded frames. They are exported for whoever wants to look; nothing in the
// plug-in reads them apart from the edit bindings themselves.
#ifndef FRAME_FINALEPDK_EDIT_DEPTH_H
#define FRAME_FINALEPDK_EDIT_DEPTH_H

extern "C" {
extern int FinaleEditDepth;
extern int MassEditDepth;
extern int LoadedTGFCounter;
}

#endif  // FRAME_FINALEPDK_EDIT_DEPTH_H
