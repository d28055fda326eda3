// One host function looked up by name in the host's bundle: resolved on its
// first use, exactly once per process, and kept, found or not.
#ifndef FRAME_FINALEPDK_HOST_FUNCTION_H
#define FRAME_FINALEPDK_HOST_FUNCTION_H

#include <atomic>
#include <mutex>

#include "frame/host/fx_functions.h"

namespace fxpdk {

class HostFunction {
 public:
  explicit constexpr HostFunction(const char* name) : name_(name) {}
  HostFunction(const HostFunction&) = delete;
  HostFunction& operator=(const HostFunction&) = delete;

  // The host's function, or null when the host did not export the name or the
  // bundle was not bound at the first call. After the first call this is one
  // atomic load and the cached pointer.
  void* Get() {
    if (!resolved_.load(std::memory_order_acquire)) ResolveOnce();
    return function_;
  }
  const char* name() const { return name_; }

 private:
  void ResolveOnce();

  const char* name_;
  void* function_ = nullptr;
  std::atomic<bool> resolved_{false};
  std::once_flag once_;
};

// The generated forwarders, one per row of the host interface table: resolve,
// call the host, or give the row's fallback. The exported bindings of rows
// marked OWN call these after their own work.
namespace forward {
#define FX_FUNCTION(binding, result, name, params, args, fallback) result name params;
#include "frame/host/fx_functions.def"
#undef FX_FUNCTION
}  // namespace forward

}  // namespace fxpdk

#endif  // FRAME_FINALEPDK_HOST_FUNCTION_H
