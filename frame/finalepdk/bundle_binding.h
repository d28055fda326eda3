// The plug-in's binding to the host's code bundle. Every host function binding
// looks its function up in gFinaleBundle, so the host binds it (through the
// exported main) before its first host call.
#ifndef FRAME_FINALEPDK_BUNDLE_BINDING_H
#define FRAME_FINALEPDK_BUNDLE_BINDING_H

#include "platform/cf_bundle.h"

extern "C" {
// The host's bundle; null until InitializeGlobals finds it, then never changed.
extern CFBundleRef gFinaleBundle;

// Binds gFinaleBundle: the bundle registered under the host's identifier,
// else the main executable. 0 on success (also when already bound), -1 when
// no bundle was found.
int InitializeGlobals(void);
CFBundleRef GetFinaleBundleRef(void);
}

namespace fxpdk {
// What the exported main does: 0 and nothing else for a zero count or a null
// pointer; otherwise 1 when InitializeGlobals succeeded, else 0. The exported
// symbol itself lives only in the module, so that programs linking the
// plug-in's code directly keep their own main.
int BundleMain(int count, char** pointer);
}  // namespace fxpdk

#endif  // FRAME_FINALEPDK_BUNDLE_BINDING_H
