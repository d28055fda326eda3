// The bindings whose records or frames get adapted before the host sees them:
// the load and save of the fixed-size and composite records, and the four
// frame bindings that normalise their frame. Every other tag, and every frame
// once normalised, is forwarded as by any binding.
#include "frame/finalepdk/composite_records.h"
#include "frame/finalepdk/fixed_size_record.h"
#include "frame/finalepdk/frame_normalisation.h"
#include "frame/finalepdk/host_function.h"

using namespace fxpdk;

extern "C" {

short FX_LoadEData(unsigned int tag, EDataKey* key, void* data, int* size, int version) {
  // The host is never asked for a composite tag itself, whatever the version.
  if (const CompositeTable* table = FindCompositeTable(tag)) return LoadCompositeRecord(*table, data, size);
  if (tag == FX_TAG_FRETINSTRUMENT25_3 && data != nullptr)
    return LoadFixedSizeRecord(tag, key, data, size, version);
  return forward::FX_LoadEData(tag, key, data, size, version);
}

short FX_SaveEData(unsigned int tag, EDataKey* key, const void* data, int size, int version) {
  const CompositeTable* table = FindCompositeTable(tag);
  if (table != nullptr && static_cast<std::uint32_t>(version) > kCompositeSaveMaxPassVersion) {
    return SaveCompositeRecord(*table, data, size);
  }
  return forward::FX_SaveEData(tag, key, data, size, version);
}

short FX_InsertEXENTRY(EFRAME* frame, short index, int count, int version) {
  NormaliseFrame(frame);
  return forward::FX_InsertEXENTRY(frame, index, count, version);
}

short FX_DeleteEXENTRY(EFRAME* frame, short index, int count, int version) {
  NormaliseFrame(frame);
  return forward::FX_DeleteEXENTRY(frame, index, count, version);
}

short FX_SaveTGF(EFRAME* frame, int flags, int version) {
  NormaliseFrame(frame);
  return forward::FX_SaveTGF(frame, flags, version);
}

void FX_ReduceEntries(EFRAME* frame, short flags, int version) {
  NormaliseFrame(frame);
  forward::FX_ReduceEntries(frame, flags, version);
}

}  // extern "C"
