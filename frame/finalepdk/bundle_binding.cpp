#include "frame/finalepdk/bundle_binding.h"

#include "frame/finalepdk/cf_name.h"
#include "frame/finalepdk/host_boundary.h"
#include "frame/host/fx_types.h"

CFBundleRef gFinaleBundle = nullptr;

namespace {
CFBundleRef FindHostBundle() {
  const fxpdk::CFName identifier(FX_HOST_BUNDLE_IDENTIFIER);
  if (CFBundleRef registered = CFBundleGetBundleWithIdentifier(identifier.get())) return registered;
  // No registered host: the application that loaded the plug-in is the host.
  return CFBundleGetMainBundle();
}
}  // namespace

int InitializeGlobals(void) {
  if (gFinaleBundle != nullptr) return 0;
  // The platform allocates while looking; a failure there finds no bundle
  // this time, and a later call may look again.
  gFinaleBundle = fxpdk::AtHostBoundary<CFBundleRef>(nullptr, &FindHostBundle);
  return gFinaleBundle != nullptr ? 0 : -1;
}

CFBundleRef GetFinaleBundleRef(void) { return gFinaleBundle; }

namespace fxpdk {
int BundleMain(int count, char** pointer) {
  if (count == 0 || pointer == nullptr) return 0;
  return InitializeGlobals() == 0 ? 1 : 0;
}
}  // namespace fxpdk
