// What a bound host call costs over calling the host's function directly.
#include <cstring>

#include <benchmark/benchmark.h>

#include "frame/finalepdk/bundle_binding.h"
#include "frame/host/fx_functions.h"
#include "platform/cf_bundle.h"

namespace {

// The host's function: small, but not inlinable into the caller.
__attribute__((noinline)) int HostMeasureDuration(short, short measure, int) {
  // ClobberMemory makes the compiler treat memory as read and written, so calls to this function
  // cannot be folded away.
  benchmark::ClobberMemory();
  return 4096 + measure;
}

// Hands back HostMeasureDuration only for the name FX_GetMeasureDuration; any other name resolves
// to null.
void* Resolve(const char* name, void*) {
  return std::strcmp(name, "FX_GetMeasureDuration") == 0 ? reinterpret_cast<void*>(&HostMeasureDuration)
                                                         : nullptr;
}

// The resolver must be registered before InitializeGlobals so the bindings can find the host
// function; gBound is true only when InitializeGlobals returns 0.
const bool gBound = [] {
  FXPlatform_RegisterBundleResolver(FX_HOST_BUNDLE_IDENTIFIER, &Resolve, nullptr);
  return InitializeGlobals() == 0;
}();

void BM_DirectHostCall(benchmark::State& state) {
  short measure = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(HostMeasureDuration(0, measure, PDK_INTERFACE_VERSION));
    // Cycles measure through 1 to 256 so the argument keeps changing: 255 gives 256, then (256 &
    // 0xFF) + 1 gives 1.
    measure = static_cast<short>((measure & 0xFF) + 1);
  }
}
BENCHMARK(BM_DirectHostCall);

void BM_BoundHostCall(benchmark::State& state) {
  if (!gBound) state.SkipWithError("no host bundle");
  short measure = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FX_GetMeasureDuration(0, measure, PDK_INTERFACE_VERSION));
    measure = static_cast<short>((measure & 0xFF) + 1);
  }
}
BENCHMARK(BM_BoundHostCall);

}  // namespace

BENCHMARK_MAIN();
