// Reading a score file of many tempo records: the time must grow in
// proportion to their number (BigO below), and stay within a small multiple
// of a bare JSON parse of the same text (x_parse, measured beside it).
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "fxhost/document/score_document.h"
#include "fxhost/formats/json/score_file.h"

namespace {

// records tempo records spread over the most measures a score may have, a
// few to each measure, as a whole-score accelerando writes them.
std::string ScoreText(std::int64_t records) {
  const std::int64_t measures = fxhost::Document::kMaxMeasures;
  std::string text = "{\"measures\": [";
  for (std::int64_t m = 1; m <= measures; ++m) text += m == 1 ? "4096" : ", 4096";
  text += "],\n\"tempo\": [";
  for (std::int64_t i = 0; i < records; ++i) {
    text += i == 0 ? "\n" : ",\n";
    text += "{\"measure\": " + std::to_string(1 + i * measures / records) +
            ", \"position\": " + std::to_string(i % 31 * 128) +
            ", \"tempo\": " + std::to_string(100000 + i % 5000) + "}";
  }
  return text + "]}\n";
}

void BM_ReadTempoRecords(benchmark::State& state) {
  const std::string text = ScoreText(state.range(0));
  const auto bare_start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(nlohmann::json::parse(text));
  const double bare = std::chrono::duration<double>(std::chrono::steady_clock::now() - bare_start).count();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const fxhost::Result<fxhost::Document> score = fxhost::ParseScore(text, "bench.json");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!score) state.SkipWithError(score.error().c_str());
    benchmark::DoNotOptimize(score);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["x_parse"] = total / static_cast<double>(state.iterations()) / bare;
}
BENCHMARK(BM_ReadTempoRecords)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
