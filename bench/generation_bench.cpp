// What an accelerando run costs against the simulated host's document, set
// beside the host calls alone that such a run makes.
//
// Counters: records/s (tempo records written per second of run time) and
// calls/record (host calls the run makes per record it writes).
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "frame/finalepdk/bundle_binding.h"
#include "frame/host/fx_functions.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_registration.h"
#include "fxhost/host/host_state.h"
#include "tempo/generation.h"
#include "tempo/settings.h"

namespace {

// The plug-in's bindings find libfxhost.so's host functions by name.
const bool gBound = fxhost::RegisterAsHostBundle() && InitializeGlobals() == 0;

constexpr std::int32_t kFourFour = 4096;

// Quarter 80 to quarter 160: both above 80004, so every 256-EDU step gets a
// record, about 16 a measure. The closing record goes on the region's last
// unit, inside the region, so that the next run removes it with the rest.
structUserPrefs FastAccelerando() {
  structUserPrefs prefs{};
  QKTM_REG_SetDefaults(&prefs);
  prefs.startBpm = 80;
  prefs.stopBpm = 160;
  prefs.afterRegion = kAfterStopOnLastUnit;
  return prefs;
}

EREGION Measures(int first, int last) {
  EREGION region{};
  region.startMeasure = static_cast<std::int16_t>(first);
  region.endMeasure = static_cast<std::int16_t>(last);
  region.endPosition = kRegionToMeasureEnd;
  return region;
}

void Report(benchmark::State& state, std::uint64_t records, std::uint64_t calls) {
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.counters["calls/record"] =
      records == 0 ? 0.0 : static_cast<double>(calls) / static_cast<double>(records);
  state.counters["records/run"] = static_cast<double>(records) / static_cast<double>(state.iterations());
}

// A region of 1,000 measures of 4/4 with no tempo records in it.
void BM_GenerationInEmptyRegion(benchmark::State& state) {
  if (!gBound) state.SkipWithError("host bundle not bound");
  fxhost::Document score(std::vector<std::int32_t>(1000, kFourFour));
  fxhost::SetCurrentDocument(&score);
  structUserPrefs prefs = FastAccelerando();
  EREGION region = Measures(1, 1000);
  std::uint64_t records = 0, calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    score.ClearTempoRecords();
    fxhost::ResetHostCallCount();
    state.ResumeTiming();
    benchmark::DoNotOptimize(QKTM_StartProcess(&prefs, &region));
    records += score.TotalTempoRecordCount();
    calls += fxhost::HostCallCount();
  }
  Report(state, records, calls);
  fxhost::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_GenerationInEmptyRegion)->Unit(benchmark::kMillisecond);

// The same region again and again: every run first removes the previous run's
// 16,000 records, one existence query, one load and one delete each.
void BM_GenerationOverPreviousRun(benchmark::State& state) {
  if (!gBound) state.SkipWithError("host bundle not bound");
  fxhost::Document score(std::vector<std::int32_t>(1000, kFourFour));
  fxhost::SetCurrentDocument(&score);
  structUserPrefs prefs = FastAccelerando();
  EREGION region = Measures(1, 1000);
  (void)QKTM_StartProcess(&prefs, &region);
  std::uint64_t records = 0, calls = 0;
  for (auto _ : state) {
    fxhost::ResetHostCallCount();
    benchmark::DoNotOptimize(QKTM_StartProcess(&prefs, &region));
    records += score.TotalTempoRecordCount();
    calls += fxhost::HostCallCount();
  }
  Report(state, records, calls);
  fxhost::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_GenerationOverPreviousRun)->Unit(benchmark::kMillisecond);

// The host calls of BM_GenerationInEmptyRegion made directly through the
// bindings, without the generator: what the run costs beyond them is the
// generator's own work.
void BM_SameHostCallsAlone(benchmark::State& state) {
  if (!gBound) state.SkipWithError("host bundle not bound");
  fxhost::Document score(std::vector<std::int32_t>(1000, kFourFour));
  fxhost::SetCurrentDocument(&score);
  std::uint64_t records = 0, calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    score.ClearTempoRecords();
    fxhost::ResetHostCallCount();
    state.ResumeTiming();
    for (short m = 1; m <= 1000; ++m)
      benchmark::DoNotOptimize(FX_GetMeasureDuration(0, m, PDK_INTERFACE_VERSION));
    for (short m = 1; m <= 1000; ++m) {
      EDataKey key{static_cast<std::uint16_t>(m), 0};
      int size = sizeof(EDTTempo);
      benchmark::DoNotOptimize(FX_LoadEData(ot_TEMPO, &key, nullptr, &size, PDK_INTERFACE_VERSION));
    }
    for (short m = 1; m <= 1000; ++m) {
      benchmark::DoNotOptimize(FX_GetMeasureDuration(0, m, PDK_INTERFACE_VERSION));
      for (int pos = 0; pos < kFourFour; pos += 256) {
        EDataKey key{static_cast<std::uint16_t>(m), -1};
        EDTTempo record{pos, 100000 + pos, 1000};
        benchmark::DoNotOptimize(
            FX_CreateEData(ot_TEMPO, &key, &record, sizeof record, PDK_INTERFACE_VERSION));
      }
    }
    records += score.TotalTempoRecordCount();
    calls += fxhost::HostCallCount();
  }
  Report(state, records, calls);
  fxhost::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_SameHostCallsAlone)->Unit(benchmark::kMillisecond);

// A 100-measure region at the end of scores of growing size: the cost of a
// run must not grow with the score.
void BM_FixedRegionInGrowingScore(benchmark::State& state) {
  if (!gBound) state.SkipWithError("host bundle not bound");
  const int measures = static_cast<int>(state.range(0));
  fxhost::Document score(std::vector<std::int32_t>(static_cast<std::size_t>(measures), kFourFour));
  fxhost::SetCurrentDocument(&score);
  structUserPrefs prefs = FastAccelerando();
  EREGION region = Measures(measures - 99, measures);
  std::uint64_t records = 0, calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    score.ClearTempoRecords();
    fxhost::ResetHostCallCount();
    state.ResumeTiming();
    benchmark::DoNotOptimize(QKTM_StartProcess(&prefs, &region));
    records += score.TotalTempoRecordCount();
    calls += fxhost::HostCallCount();
  }
  Report(state, records, calls);
  fxhost::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_FixedRegionInGrowingScore)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
