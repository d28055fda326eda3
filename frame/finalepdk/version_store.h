// The host's version as it reported it, and the release year derived from it.
#ifndef FRAME_FINALEPDK_VERSION_STORE_H
#define FRAME_FINALEPDK_VERSION_STORE_H

extern "C" {
void PDKTOOLS_StoreVersion(int version);
int PDKTOOLS_RawFXTVersion(void);
// The host's release year: 1997 and 1998 for the two old version ranges,
// otherwise the major version byte plus 1995.
int FTX_FinaleVersion(void);
}

#endif  // FRAME_FINALEPDK_VERSION_STORE_H
