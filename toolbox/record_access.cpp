/*
 * Each load and save turns an owner and an index into the host's key and calls FX_LoadEData or
 * FX_SaveEData; the exported wrappers always use the interface version.
 */
#include "toolbox/record_access.h"

#include "frame/host/fx_functions.h"

namespace fxtoolbox {

bool LoadRecord(std::uint32_t tag, int owner, int index, void* buffer, int size, int version) {
  EDataKey key = Key(owner, index);
  // size is a local copy, so a byte count the host writes back stays inside this call.
  return FX_LoadEData(tag, &key, buffer, &size, version) != 0;
}

short SaveRecord(std::uint32_t tag, int owner, int index, const void* buffer, int size, int version) {
  EDataKey key = Key(owner, index);
  return FX_SaveEData(tag, &key, buffer, size, version);
}

}  // namespace fxtoolbox

short FTX_LoadOther(unsigned int tag, unsigned short owner, short index, void* buffer, int size) {
  EDataKey key{owner, index};
  return FX_LoadEData(tag, &key, buffer, &size, PDK_INTERFACE_VERSION);
}

short FTX_SaveOther(unsigned int tag, unsigned short owner, short index, const void* buffer, int size) {
  return fxtoolbox::SaveRecord(tag, owner, index, buffer, size);
}
