#include "fxhost/host/host_registration.h"

#include <dlfcn.h>

#include "frame/host/fx_types.h"
#include "fxhost/host/host_list.h"
#include "platform/cf_bundle.h"

namespace fxhost {

namespace {
// Any address inside this library tells the loader which object to name.
void Anchor() {}

bool Register() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&Anchor), &info) == 0 || info.dli_fname == nullptr) return false;
  // Already loaded (this code runs in it): this only takes a handle, which the
  // registration keeps for the life of the process.
  void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  if (!FXPlatform_RegisterBundle(FX_HOST_BUNDLE_IDENTIFIER, handle)) {
    dlclose(handle);
    return false;
  }
  return true;
}
}  // namespace

bool RegisterAsHostBundle() {
  RegisterListClass();
  static const bool registered = Register();
  return registered;
}

}  // namespace fxhost
