#include "frame/finalepdk/bundle_binding.h"

#include "frame/host/fx_types.h"

CFBundleRef gFinaleBundle = nullptr;

int InitializeGlobals(void) {
  if (gFinaleBundle != nullptr) return 0;
  CFStringRef identifier =
      CFStringCreateWithCString(kCFAllocatorDefault, FX_HOST_BUNDLE_IDENTIFIER, kCFStringEncodingMacRoman);
  gFinaleBundle = CFBundleGetBundleWithIdentifier(identifier);
  if (identifier != nullptr) CFRelease(identifier);
  if (gFinaleBundle != nullptr) return 0;
  // No registered host: the application that loaded the plug-in is the host.
  gFinaleBundle = CFBundleGetMainBundle();
  return gFinaleBundle != nullptr ? 0 : -1;
}

CFBundleRef GetFinaleBundleRef(void) { return gFinaleBundle; }

namespace fxpdk {
int BundleMain(int count, char** pointer) {
  if (count == 0 || pointer == nullptr) return 0;
  return InitializeGlobals() == 0 ? 1 : 0;
}
}  // namespace fxpdk
