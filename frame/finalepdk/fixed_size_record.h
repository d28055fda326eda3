// Loads of the host's fixed-size record EDTFretInstrument25_3: the caller's
// count is guarded, the record zero-filled first, and the load judged by the
// bytes received as well as by the host's answer.
#ifndef FRAME_FINALEPDK_FIXED_SIZE_RECORD_H
#define FRAME_FINALEPDK_FIXED_SIZE_RECORD_H

#include "frame/host/fx_types.h"

namespace fxpdk {

// FX_LoadEData for tag FX_TAG_FRETINSTRUMENT25_3 with data not null. A size
// pointer that is null or counts fewer than 252 bytes is a programming error
// of the caller: a fatal assertion. Otherwise the record is zeroed and the
// host asked; when it answers success it is asked once more and that answer
// is the result. When it answers failure (or lacks the function) the result
// is 1 if any byte of the record is no longer zero, else 0.
short LoadFixedSizeRecord(unsigned int tag, EDataKey* key, void* data, int* size, int version);

}  // namespace fxpdk

#endif  // FRAME_FINALEPDK_FIXED_SIZE_RECORD_H
