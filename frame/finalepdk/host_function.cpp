#include "frame/finalepdk/host_function.h"

#include "frame/finalepdk/bundle_binding.h"
#include "platform/cf_bundle.h"

namespace fxpdk {

void HostFunction::ResolveOnce() {
  std::call_once(once_, [this] {
    CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, name_, kCFStringEncodingMacRoman);
    void* found = nullptr;
    if (gFinaleBundle != nullptr) {
      // The answer is not needed; the host's loader may use the question to
      // load the bundle's code before the lookup.
      (void)CFBundleIsExecutableLoaded(gFinaleBundle);
      found = CFBundleGetFunctionPointerForName(gFinaleBundle, name);
    }
    if (name != nullptr) CFRelease(name);
    function_ = found;
    resolved_.store(true, std::memory_order_release);
  });
}

}  // namespace fxpdk
