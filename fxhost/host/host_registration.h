// Makes this library the host's code bundle: a plug-in that binds its host by
// the host's bundle identifier then finds the host functions of libfxhost.so.
#ifndef FXHOST_HOST_HOST_REGISTRATION_H
#define FXHOST_HOST_HOST_REGISTRATION_H

#include "fxhost/base/export.h"

namespace fxhost {

// Registers libfxhost.so under FX_HOST_BUNDLE_IDENTIFIER, and the host's
// classes (the list control "FXList") with the platform. Call it before the
// plug-in binds its host (main / InitializeGlobals): a binding resolves once
// per process. Repeated calls keep the first registration, so that a bundle
// the plug-in already holds stays valid. False when the library cannot be
// found or registered.
FXHOST_API bool RegisterAsHostBundle();

}  // namespace fxhost

#endif  // FXHOST_HOST_HOST_REGISTRATION_H
