// The plug-in's entry points. The host finds them by name, under either
// family of names, and calls them in its own order: version, init,
// enumerate, menu status and invoke as often as it likes, terminate.
#ifndef FRAME_ENTRY_POINTS_H
#define FRAME_ENTRY_POINTS_H

#include <cstdint>

#include "frame/host/fx_extension.h"

extern "C" {
extern char szMenuTitle[];
// The host's version exactly as it reported it (not clamped).
extern std::int32_t gHostInterfaceVersion;
extern unsigned char gFinaleFSSpec[70];

std::uint32_t FinaleExtensionVersion(std::uint32_t hostVersion);
int FinaleExtensionInit(void* reserved, unsigned char* flags);
short FinaleExtensionEnumerate_UTF16(void* reserved, short index, ExtensionEnumRecord* record);
int FinaleExtensionGetMenuStatus(void);
short FinaleExtensionInvoke(OpaqueCocoaWindow* window, void* reserved, EREGION* region);
void FinaleExtensionTerminate(void);

std::uint32_t Ext_getversion(std::uint32_t hostVersion);
int Ext_init(void* reserved, unsigned char* flags);
short Ext_enumerate_UTF16(void* reserved, short index, ExtensionEnumRecord* record);
int Ext_getmenustatus(void);
short Ext_invoke(OpaqueCocoaWindow* window, void* reserved, EREGION* region);
void Ext_terminate(void);

void dumpInfo(void);
}

#endif  // FRAME_ENTRY_POINTS_H
