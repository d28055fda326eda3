// The bindings that count. Counting comes before the host is looked up, so it
// happens whether or not the host has the function.
#include "frame/finalepdk/edit_depth.h"

#include "frame/finalepdk/host_function.h"

int FinaleEditDepth = 0;
int MassEditDepth = 0;
int LoadedTGFCounter = 0;

using namespace fxpdk;

extern "C" {

short FX_StartFinaleEdit(const char* undoText, int version) {
  ++FinaleEditDepth;
  return forward::FX_StartFinaleEdit(undoText, version);
}

short FX_StartFinaleEdit_UTF16(const unsigned short* undoText, int version) {
  ++FinaleEditDepth;
  return forward::FX_StartFinaleEdit_UTF16(undoText, version);
}

// Ending an edit that was never started must not reach the host, which would
// close an edit of someone else's; it counts as done.
short FX_EndFinaleEdit(int version) {
  if (FinaleEditDepth <= 0) return 1;
  --FinaleEditDepth;
  return forward::FX_EndFinaleEdit(version);
}

void FX_CancelFinaleEdit(int version) {
  if (FinaleEditDepth <= 0) return;
  --FinaleEditDepth;
  forward::FX_CancelFinaleEdit(version);
}

short FX_StartMassEdit(const char* undoText, int version) {
  ++MassEditDepth;
  return forward::FX_StartMassEdit(undoText, version);
}

void FX_EndMassEdit(int version) {
  --MassEditDepth;
  forward::FX_EndMassEdit(version);
}

short FX_LoadTGF(EFRAME* frame, short slot, short measure, int flags, int version) {
  ++LoadedTGFCounter;
  return forward::FX_LoadTGF(frame, slot, measure, flags, version);
}

short FX_FreeTGF(EFRAME* frame, int version) {
  --LoadedTGFCounter;
  return forward::FX_FreeTGF(frame, version);
}

}  // extern "C"
