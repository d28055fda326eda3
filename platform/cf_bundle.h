// Our stand-in for CoreFoundation bundles: a loaded code object whose exported
// functions can be found by name.
//
// On this platform
//  - the main bundle is the executable that loaded the plug-in; its functions
//    are the dynamic symbols that the executable itself exports (linked with
//    -rdynamic). Symbols of other objects never count as the main bundle's.
//  - a host program can register one of its loaded shared objects (or, in
//    tests, a resolver function) under a bundle identifier; that object's own
//    exported functions are then the bundle's.
// Bundles are never released by callers (the get rule).
#ifndef PLATFORM_CF_BUNDLE_H
#define PLATFORM_CF_BUNDLE_H

#include "platform/cf_base.h"
#include "platform/cf_string.h"

typedef struct FXCFBundle* CFBundleRef;

// The bundle registered under identifier, or null.
FXPLATFORM_API CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier);
// The executable's bundle, or null when the executable cannot be inspected.
FXPLATFORM_API CFBundleRef CFBundleGetMainBundle(void);
// Bundles on this platform are always loaded.
FXPLATFORM_API Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle);
// The bundle's function of that name, or null.
FXPLATFORM_API void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef name);

// Registers the shared object behind dlHandle (a handle from dlopen) under the
// identifier. Returns false when the handle cannot be inspected.
FXPLATFORM_API bool FXPlatform_RegisterBundle(const char* identifier, void* dlHandle);
// Registers a bundle whose functions come from resolve(name, context).
typedef void* (*FXPlatform_BundleResolver)(const char* name, void* context);
FXPLATFORM_API bool FXPlatform_RegisterBundleResolver(const char* identifier,
                                                      FXPlatform_BundleResolver resolve, void* context);
// Removes the registration. Bundle references handed out before stay valid
// and answer no function from then on.
FXPLATFORM_API void FXPlatform_UnregisterBundle(const char* identifier);
// Number of CFBundleGetFunctionPointerForName calls so far, for tests that
// prove a lookup happens once.
FXPLATFORM_API long FXPlatform_FunctionLookupCount(void);

#endif  // PLATFORM_CF_BUNDLE_H
