// Our stand-in for the system's named values (the sysctlbyname call), as far
// as this project asks: "hw.model", the machine's model, as zero-terminated
// text.
//
// On this platform the model is the product name in the firmware tables: the
// DMI product name (/sys/class/dmi/id/product_name) where the firmware has
// one, else the device tree's model (/sys/firmware/devicetree/base/model),
// trailing blanks removed. A machine that has neither has no model: asking
// for it fails as for an unknown name.
#ifndef PLATFORM_SYSTEM_VALUES_H
#define PLATFORM_SYSTEM_VALUES_H

#include <cstddef>

#include "platform/cf_base.h"

// As sysctlbyname: with value null, *size receives the size the value needs
// (its terminator included); else the value is copied into value, which has
// *size bytes, and *size receives the bytes copied. 0 on success; -1 with
// errno ENOENT for a name without a value, ENOMEM when *size is too small
// (nothing copied), EINVAL for a null name or size, EPERM for any attempt
// to set a value (newValue not null).
FXPLATFORM_API int FXPlatform_sysctlbyname(const char* name, void* value, std::size_t* size,
                                           const void* newValue, std::size_t newSize);

// The directory the firmware tables are read under: "/" unless replaced, so
// that tests can give a machine of their own. Null restores "/".
FXPLATFORM_API void FXPlatform_SetFirmwareRoot(const char* directory);

#endif  // PLATFORM_SYSTEM_VALUES_H
