// What a composite record costs over its source records: a composite load
// (or save of an unchanged record) against the same source records loaded
// one by one through the same binding, from the same host. Each benchmark
// reports the ratio composite / plain; 1 means the composite costs its
// source-record calls and nothing more.
#include <chrono>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "frame/finalepdk/bundle_binding.h"
#include "frame/finalepdk/composite_records.h"
#include "frame/host/fx_functions.h"
#include "platform/cf_bundle.h"

namespace {

// The host: every source record holds the same six words (word 3, the
// source of pfMS's inverted field, 0 so that an unchanged record saves back
// unchanged); saves are counted.
__attribute__((noinline)) short HostLoad(unsigned int tag, EDataKey* key, void* data, int* size, int) {
  static const std::uint16_t kWords[6] = {1, 2, 3, 0, 5, 6};
  benchmark::DoNotOptimize(tag);
  benchmark::DoNotOptimize(key);
  if (data != nullptr && size != nullptr && *size >= 12) std::memcpy(data, kWords, sizeof kWords);
  return 1;
}
long gSaves = 0;
__attribute__((noinline)) short HostSave(unsigned int, EDataKey*, const void*, int, int) {
  ++gSaves;
  return 1;
}

void* Resolve(const char* name, void*) {
  if (std::strcmp(name, "FX_LoadEData") == 0) return reinterpret_cast<void*>(&HostLoad);
  if (std::strcmp(name, "FX_SaveEData") == 0) return reinterpret_cast<void*>(&HostSave);
  return nullptr;
}

const bool gBound = [] {
  FXPlatform_RegisterBundleResolver(FX_HOST_BUNDLE_IDENTIFIER, &Resolve, nullptr);
  return InitializeGlobals() == 0;
}();

struct Source {
  std::uint32_t tag;
  EDataKey key;
};

// The table's source records, in its load order.
std::vector<Source> SourcesOf(const fxpdk::CompositeTable& table) {
  std::vector<Source> sources;
  for (const fxpdk::CompositeField& field : table.fields) {
    if (sources.empty() || sources.back().tag != field.SourceTag() ||
        sources.back().key.owner != field.owner || sources.back().key.index != field.index) {
      sources.push_back(Source{field.SourceTag(), EDataKey{field.owner, field.index}});
    }
  }
  return sources;
}

enum class Operation { kLoad, kUnchangedSave };

void CompositeAgainstPlainLoads(benchmark::State& state, std::uint32_t tag, Operation operation) {
  if (!gBound) state.SkipWithError("no host bundle");
  const fxpdk::CompositeTable* table = fxpdk::FindCompositeTable(tag);
  const std::vector<Source> sources = SourcesOf(*table);
  std::vector<std::uint8_t> record(static_cast<std::size_t>(table->reportedSize));
  EDataKey key{0, 0};
  int size = 0;
  FX_LoadEData(tag, &key, record.data(), &size, PDK_INTERFACE_VERSION);
  constexpr int kBatch = 64;
  using Clock = std::chrono::steady_clock;
  Clock::duration composite{}, plain{};
  const long savesBefore = gSaves;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      if (operation == Operation::kLoad) {
        benchmark::DoNotOptimize(FX_LoadEData(tag, &key, record.data(), &size, PDK_INTERFACE_VERSION));
      } else {
        benchmark::DoNotOptimize(
            FX_SaveEData(tag, &key, record.data(), table->reportedSize, PDK_INTERFACE_VERSION));
      }
      benchmark::ClobberMemory();
    }
    const auto middle = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      for (const Source& source : sources) {
        std::uint16_t words[6];
        EDataKey sourceKey = source.key;
        int count = sizeof words;
        benchmark::DoNotOptimize(FX_LoadEData(source.tag, &sourceKey, words, &count, PDK_INTERFACE_VERSION));
        benchmark::ClobberMemory();
      }
    }
    const auto end = Clock::now();
    composite += middle - start;
    plain += end - middle;
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count() / kBatch);
  }
  if (gSaves != savesBefore) state.SkipWithError("an unchanged record was stored");
  state.counters["source records"] = static_cast<double>(sources.size());
  state.counters["ratio"] =
      plain.count() > 0 ? static_cast<double>(composite.count()) / static_cast<double>(plain.count()) : 0;
}

BENCHMARK_CAPTURE(CompositeAgainstPlainLoads, load_pfDP, pf_DP, Operation::kLoad)->UseManualTime();
BENCHMARK_CAPTURE(CompositeAgainstPlainLoads, load_pfSI, pf_SI, Operation::kLoad)->UseManualTime();
BENCHMARK_CAPTURE(CompositeAgainstPlainLoads, load_pfMS, pf_MS, Operation::kLoad)->UseManualTime();
BENCHMARK_CAPTURE(CompositeAgainstPlainLoads, load_pf05, pf_05, Operation::kLoad)->UseManualTime();
BENCHMARK_CAPTURE(CompositeAgainstPlainLoads, unchanged_save_pfDP, pf_DP, Operation::kUnchangedSave)
    ->UseManualTime();
BENCHMARK_CAPTURE(CompositeAgainstPlainLoads, unchanged_save_pfMS, pf_MS, Operation::kUnchangedSave)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
