// The bindings whose records or frames get adapted before the host sees them.
// Every tag and frame passes straight through for now; the adaptation of the
// special record tags and the frame normalisation go here, in front of the
// forward.
#include "frame/finalepdk/host_function.h"

extern "C" {
// Whether the frame normalisation may give a rest a placeholder note.
unsigned char CanAddNoteRecordToRests = 1;
}

using namespace fxpdk;

extern "C" {

short FX_LoadEData(unsigned int tag, EDataKey* key, void* data, int* size, int version) {
  return forward::FX_LoadEData(tag, key, data, size, version);
}

short FX_SaveEData(unsigned int tag, EDataKey* key, const void* data, int size, int version) {
  return forward::FX_SaveEData(tag, key, data, size, version);
}

short FX_InsertEXENTRY(EFRAME* frame, short index, int count, int version) {
  return forward::FX_InsertEXENTRY(frame, index, count, version);
}

short FX_DeleteEXENTRY(EFRAME* frame, short index, int count, int version) {
  return forward::FX_DeleteEXENTRY(frame, index, count, version);
}

short FX_SaveTGF(EFRAME* frame, int flags, int version) { return forward::FX_SaveTGF(frame, flags, version); }

void FX_ReduceEntries(EFRAME* frame, short flags, int version) {
  forward::FX_ReduceEntries(frame, flags, version);
}

}  // extern "C"
