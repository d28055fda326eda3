// Loading and saving the host's data records by tag and key: the two plain
// wrappers the toolbox offers its callers, and the helpers every toolbox
// query loads through.
#ifndef TOOLBOX_RECORD_ACCESS_H
#define TOOLBOX_RECORD_ACCESS_H

#include <cstdint>

#include "frame/host/fx_types.h"

extern "C" {
// Loads record {owner, index} of tag into buffer, telling the host the buffer
// holds size bytes; the host's 16-bit result (non-zero: loaded).
short FTX_LoadOther(unsigned int tag, unsigned short owner, short index, void* buffer, int size);
// Saves size bytes of buffer as record {owner, index} of tag; the host's result.
short FTX_SaveOther(unsigned int tag, unsigned short owner, short index, const void* buffer, int size);
}

namespace fxtoolbox {

// The key of a record numbered in 16 bits: owners are taken unsigned, indexes
// signed, each wrapping as the host's 16-bit fields do.
inline EDataKey Key(int owner, int index) {
  return EDataKey{static_cast<std::uint16_t>(owner), static_cast<std::int16_t>(index)};
}

// Loads record {owner, index} of tag with the byte count set to size; a null
// buffer only asks whether the record exists. True when the host has it.
bool LoadRecord(std::uint32_t tag, int owner, int index, void* buffer, int size,
                int version = PDK_INTERFACE_VERSION);
inline bool RecordExists(std::uint32_t tag, int owner, int index, int size) {
  return LoadRecord(tag, owner, index, nullptr, size);
}
// Saves size bytes as record {owner, index} of tag; the host's result.
short SaveRecord(std::uint32_t tag, int owner, int index, const void* buffer, int size,
                 int version = PDK_INTERFACE_VERSION);

// Records are numbered in signed 16 bits: no host can hold a record numbered
// beyond this, so a walk over numbers ends here even when a faulty host
// claims to have every record.
constexpr int kLastRecordNumber = INT16_MAX;

}  // namespace fxtoolbox

#endif  // TOOLBOX_RECORD_ACCESS_H
