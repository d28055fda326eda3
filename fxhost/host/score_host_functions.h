// The host functions that the simulated host serves from the current document
// (fxhost/host/host_state.h). They are the functions declared in
// frame/host/fx_functions.h, exported by name from libfxhost.so:
//
//   FX_GetMeasureDuration  the measure's duration; 0 for a number the score lacks
//   FX_GetCurERegions      nonzero exactly when a region is selected
//   FX_LoadEData           tempo records (tag 'otAC'): load, or with null data ask
//                          whether the record exists
//   FX_CreateEData         insert before key->index, or append for -1; the new
//                          index is written back into key->index
//   FX_SaveEData           overwrite an existing record
//   FX_DeleteEData         remove; the records after it move down one index
//
// FX_LoadEData and FX_SaveEData hand the layout's records to
// fxhost/host/layout_host_functions.h. The four serve every other tag from the
// document's record store, as fxhost/host/record_host_functions.h describes.
//
// Every one of them answers 0 (failure) to anything it cannot serve: a null
// key or record, a size other than the record's, an owner or index that
// holds no record. None of them writes through a pointer it was not given.
#ifndef FXHOST_HOST_SCORE_HOST_FUNCTIONS_H
#define FXHOST_HOST_SCORE_HOST_FUNCTIONS_H

#include <cstddef>

namespace fxhost {

// What FX_GetCurERegions writes into the buffers it is given (each may be
// null). The first holds the number of selected regions as a 16-bit count in
// its first two bytes; the second holds the selected EREGION, zero-padded; the
// third is zeroed. With no selection all three are zeroed.
constexpr std::size_t kRegionCountBufferSize = 8;
constexpr std::size_t kRegionBufferSize = 24;
constexpr std::size_t kRegionExtraBufferSize = 24;

}  // namespace fxhost

#endif  // FXHOST_HOST_SCORE_HOST_FUNCTIONS_H
