// The entry points a host calls in a plug-in module, looked up by name, and
// the menu entry record the plug-in fills. Both families of names exist: the
// FinaleExtension... functions and their Ext_... aliases, which take the same
// arguments and give the same results.
#ifndef FRAME_HOST_FX_EXTENSION_H
#define FRAME_HOST_FX_EXTENSION_H

#include <cstddef>
#include <cstdint>

#include "frame/host/fx_types.h"

// The host's record describing one menu entry. The host owns it; each text is
// zero-terminated UTF-16 in the machine's byte order.
struct ExtensionEnumRecord {
  std::uint16_t menuText[128];
  std::uint16_t description[128];
  std::uint16_t shortName[128];
  std::uint32_t attributes;
};
static_assert(sizeof(ExtensionEnumRecord) == 772);
static_assert(offsetof(ExtensionEnumRecord, menuText) == 0);
static_assert(offsetof(ExtensionEnumRecord, description) == 256);
static_assert(offsetof(ExtensionEnumRecord, shortName) == 512);
static_assert(offsetof(ExtensionEnumRecord, attributes) == 768);

// Host version from which the plug-in sets bit 0 of the init flags.
constexpr std::int32_t FX_INIT_FLAG_MIN_VERSION = 0x0C000000;

// main(count, pointer): binds the plug-in to the host's bundle; 1 on success.
typedef int (*FX_BundleMainProc)(int count, char** pointer);
// The host's version in, the interface version the plug-in will speak out.
typedef std::uint32_t (*FX_ExtensionVersionProc)(std::uint32_t hostVersion);
// Loads the settings; may set bit 0 of *flags. Always 1.
typedef int (*FX_ExtensionInitProc)(void* reserved, unsigned char* flags);
// Fills the record for menu entry index; 0 when there is no such entry.
typedef short (*FX_ExtensionEnumerateProc)(void* reserved, short index, ExtensionEnumRecord* record);
// Nonzero when the menu entry is enabled.
typedef int (*FX_ExtensionMenuStatusProc)(void);
// Runs the command on the region (or null); 1 when there was a region to work on.
typedef short (*FX_ExtensionInvokeProc)(OpaqueCocoaWindow* window, void* reserved, EREGION* region);
// Saves the settings before the host unloads the plug-in.
typedef void (*FX_ExtensionTerminateProc)(void);

#endif  // FRAME_HOST_FX_EXTENSION_H
