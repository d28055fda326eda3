// Every host function binding, generated from the host interface table. A
// PLAIN row is exported as its forwarder; an OWN row's exported binding is
// written by hand elsewhere and calls the forwarder.
#include "frame/finalepdk/host_function.h"

namespace {
#define FX_FUNCTION(binding, result, name, params, args, fallback) fxpdk::HostFunction host_##name{#name};
#include "frame/host/fx_functions.def"
#undef FX_FUNCTION
}  // namespace

namespace fxpdk::forward {
#define FX_FUNCTION(binding, result, name, params, args, fallback)     \
  result name params {                                                 \
    if (auto host = reinterpret_cast<::name##_t>(host_##name.Get())) { \
      return host args;                                                \
    }                                                                  \
    return fallback;                                                   \
  }
#include "frame/host/fx_functions.def"
#undef FX_FUNCTION
}  // namespace fxpdk::forward

#define FX_EXPORT_PLAIN(result, name, params, args) \
  extern "C" result name params { return fxpdk::forward::name args; }
#define FX_EXPORT_OWN(result, name, params, args)
#define FX_FUNCTION(binding, result, name, params, args, fallback) \
  FX_EXPORT_##binding(result, name, params, args)
#include "frame/host/fx_functions.def"
#undef FX_FUNCTION
