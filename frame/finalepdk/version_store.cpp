#include "frame/finalepdk/version_store.h"

namespace {
int gRawFXTVersion = 0;
}

void PDKTOOLS_StoreVersion(int version) { gRawFXTVersion = version; }

int PDKTOOLS_RawFXTVersion(void) { return gRawFXTVersion; }

int FTX_FinaleVersion(void) {
  const int v = gRawFXTVersion;
  // The two oldest hosts numbered their interface differently from the major
  // release byte that every later host uses.
  if (v >= 0x03800000 && v <= 0x0380FFFF) return 1997;
  if (v >= 0x04000000 && v <= 0x0400FFFF) return 1998;
  return v / 0x1000000 + 1995;
}
