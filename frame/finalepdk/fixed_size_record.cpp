#include "frame/finalepdk/fixed_size_record.h"

#include <algorithm>
#include <cstring>

#include "frame/finalepdk/fatal_assertion.h"
#include "frame/finalepdk/host_function.h"

namespace fxpdk {

short LoadFixedSizeRecord(unsigned int tag, EDataKey* key, void* data, int* size, int version) {
  constexpr int kRecordSize = sizeof(EDTFretInstrument25_3);
  if (size == nullptr || *size < kRecordSize) {
    FailAssertion("*size >= sizeof( EDTFretInstrument25_3 )", "finalepdk", "FX_LoadEData");
  }
  auto* bytes = static_cast<unsigned char*>(data);
  std::memset(bytes, 0, kRecordSize);
  // An unresolved binding answers 0 without touching the record.
  if (forward::FX_LoadEData(tag, key, data, size, version) != 0) {
    return forward::FX_LoadEData(tag, key, data, size, version);
  }
  // Some hosts fill the record and still answer failure: the bytes decide.
  return std::any_of(bytes, bytes + kRecordSize, [](unsigned char b) { return b != 0; }) ? 1 : 0;
}

}  // namespace fxpdk
