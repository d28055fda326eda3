// Linked into a test program that runs the plug-in's code against fxhost in
// one process: before the first test, libfxhost.so is registered as the
// host's bundle and the plug-in's bindings are bound to it. Bindings resolve
// their host function once per process, so this must come first.
//
// The program must call the plug-in's bindings, not the host's functions
// directly: the plug-in's code has to be linked ahead of libfxhost.so. That
// is checked here too, so that a test cannot pass by skipping the bindings.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "frame/finalepdk/bundle_binding.h"
#include "frame/host/fx_functions.h"
#include "fxhost/host/host_registration.h"

namespace {

class BindToFxhost : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(fxhost::RegisterAsHostBundle());
    ASSERT_EQ(InitializeGlobals(), 0);
    void* host = dlopen("libfxhost.so", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(host, nullptr);
    EXPECT_NE(dlsym(host, "FX_CreateEData"), reinterpret_cast<void*>(&FX_CreateEData));
    EXPECT_NE(dlsym(host, "FX_LoadEData"), reinterpret_cast<void*>(&FX_LoadEData));
    EXPECT_NE(dlsym(host, "FX_Dialog"), reinterpret_cast<void*>(&FX_Dialog));
    dlclose(host);
  }
};

[[maybe_unused]] ::testing::Environment* const gBinding =
    ::testing::AddGlobalTestEnvironment(new BindToFxhost);

}  // namespace
