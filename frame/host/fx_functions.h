// Declarations of every host function, generated from the one table in
// fx_functions.def. The plug-in defines a binding of each name (resolved by
// name in the host's bundle at run time); a host program defines the ones it
// serves and exports them by name.
#ifndef FRAME_HOST_FX_FUNCTIONS_H
#define FRAME_HOST_FX_FUNCTIONS_H

#include "frame/host/fx_types.h"

extern "C" {
#define FX_FUNCTION(binding, result, name, params, args, fallback) result name params;
#include "frame/host/fx_functions.def"
#undef FX_FUNCTION
}

// The function pointer type of each host function: FX_LoadEData_t and so on.
// NOLINTNEXTLINE(bugprone-macro-parentheses): result is a type
#define FX_FUNCTION(binding, result, name, params, args, fallback) using name##_t = result(*) params;
#include "frame/host/fx_functions.def"
#undef FX_FUNCTION

#endif  // FRAME_HOST_FX_FUNCTIONS_H
