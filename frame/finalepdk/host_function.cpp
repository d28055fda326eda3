#include "frame/finalepdk/host_function.h"

#include "frame/finalepdk/bundle_binding.h"
#include "frame/finalepdk/cf_name.h"
#include "frame/finalepdk/host_boundary.h"
#include "platform/cf_bundle.h"

namespace fxpdk {

namespace {

void* LookUp(const char* name) {
  const CFName cfName(name);
  if (gFinaleBundle == nullptr) return nullptr;
  // The answer is not needed; the host's loader may use the question to
  // load the bundle's code before the lookup.
  (void)CFBundleIsExecutableLoaded(gFinaleBundle);
  return CFBundleGetFunctionPointerForName(gFinaleBundle, cfName.get());
}

}  // namespace

void HostFunction::ResolveOnce() {
  std::call_once(once_, [this] {
    // The platform allocates the name and may fail to. That failure must not
    // reach the host through the exported binding, nor leave the once-flag
    // open for a later retry: the binding then behaves, for good, as if the
    // host lacked the function.
    function_ = AtHostBoundary<void*>(nullptr, [this] { return LookUp(name_); });
    resolved_.store(true, std::memory_order_release);
  });
}

}  // namespace fxpdk
