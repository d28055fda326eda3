// Reading and writing MusicXML, against a bare XML parse of the same file.
//
// The file is the corpus's largest score. Counters: x_parse is the time of
// one import (or export, or both around a run) over the time of pugixml's
// parse of the same bytes,
// measured beside it in the same run; MB/s is the file's size over the time.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "fxhost/document/score_timing.h"
#include "fxhost/formats/midi/midi_file.h"
#include "fxhost/formats/musicxml/musicxml_score.h"

namespace {

const std::string kFile = std::string(ZIRUDID_CORPUS_DIR) + "/musicxml/ScottJoplin_The_Entertainer.xml";

const std::string& Bytes() {
  static const std::string bytes = [] {
    std::ifstream in(kFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }();
  return bytes;
}

double Seconds(const auto& work, int runs) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

double BareParseSeconds() {
  static const double seconds = Seconds(
      [] {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(Bytes().data(), Bytes().size()));
      },
      50);
  return seconds;
}

void Report(benchmark::State& state, double seconds) {
  state.counters["x_parse"] = seconds / BareParseSeconds();
  state.counters["MB/s"] = static_cast<double>(Bytes().size()) / seconds / 1e6;
}

void BM_BareParse(benchmark::State& state) {
  if (Bytes().empty()) state.SkipWithError(("no file " + kFile).c_str());
  double total = 0;
  for (auto _ : state) {
    total += Seconds(
        [] {
          pugi::xml_document document;
          benchmark::DoNotOptimize(document.load_buffer(Bytes().data(), Bytes().size()));
        },
        1);
  }
  Report(state, total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
  if (Bytes().empty()) state.SkipWithError(("no file " + kFile).c_str());
  double total = 0;
  for (auto _ : state) {
    total += Seconds([] { benchmark::DoNotOptimize(fxhost::musicxml::ImportMusicXml(Bytes(), kFile)); }, 1);
  }
  Report(state, total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

// Export after an accelerando over the whole score: a record every 256 EDU
// replaces the file's tempo marks.
void BM_ExportAccelerando(benchmark::State& state) {
  auto score = fxhost::musicxml::ImportMusicXml(Bytes(), kFile);
  if (!score.ok()) {
    state.SkipWithError(score.error().c_str());
    return;
  }
  fxhost::Document& document = *score->document;
  document.ClearTempoRecords();
  std::int32_t tempo = 67108;
  for (int m = 1; m <= document.MeasureCount(); ++m) {
    for (std::int32_t p = 0; p < document.MeasureDuration(m); p += 256, tempo += 50) {
      document.InsertTempoRecord(static_cast<std::uint16_t>(m), -1, EDTTempo{p, tempo, 1000});
    }
  }
  double total = 0;
  for (auto _ : state) {
    total += Seconds(
        [&] { benchmark::DoNotOptimize(fxhost::musicxml::ExportMusicXml(*score->source, document, false)); },
        1);
  }
  Report(state, total / static_cast<double>(state.iterations()));
  state.counters["records"] = static_cast<double>(document.TotalTempoRecordCount());
}
BENCHMARK(BM_ExportAccelerando)->Unit(benchmark::kMillisecond);

// A score of N measures with a metronome mark off the beat in each, every
// one given another tempo: each mark takes the record written at its place.
// us/measure stays flat from 4000 to 32000 measures when the export is
// linear in the score and its edits.
void BM_ExportMetronomeInEveryMeasure(benchmark::State& state) {
  const auto measures = static_cast<int>(state.range(0));
  std::string text = "<score-partwise><part id=\"P1\">\n";
  for (int m = 1; m <= measures; ++m) {
    text += "<measure number=\"" + std::to_string(m) + "\">";
    if (m == 1) text += "<attributes><divisions>2</divisions></attributes>";
    text +=
        "<note><rest/><duration>1</duration></note><direction><direction-type><metronome><beat-unit>"
        "quarter</beat-unit><per-minute>" +
        std::to_string(60 + m % 60) +
        "</per-minute></metronome></direction-type></direction><note><rest/><duration>7</duration></note>"
        "</measure>\n";
  }
  text += "</part></score-partwise>\n";
  auto score = fxhost::musicxml::ImportMusicXml(text, "generated");
  if (!score.ok()) {
    state.SkipWithError(score.error().c_str());
    return;
  }
  fxhost::Document& document = *score->document;
  document.ClearTempoRecords();
  for (int m = 1; m <= measures; ++m) {
    document.InsertTempoRecord(static_cast<std::uint16_t>(m), -1, EDTTempo{512, 70001 + m, 1000});
  }
  double total = 0;
  for (auto _ : state) {
    total += Seconds(
        [&] { benchmark::DoNotOptimize(fxhost::musicxml::ExportMusicXml(*score->source, document, false)); },
        1);
  }
  state.counters["us/measure"] = total / static_cast<double>(state.iterations()) / measures * 1e6;
}
BENCHMARK(BM_ExportMetronomeInEveryMeasure)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);
// What a run over the whole score does with the file: import, an accelerando
// (a record every 256 EDU), the playing time and MIDI tempo map as played
// with its repeats, and the export.
void BM_ImportRunExport(benchmark::State& state) {
  double total = 0;
  std::size_t records = 0;
  for (auto _ : state) {
    total += Seconds(
        [&] {
          auto score = fxhost::musicxml::ImportMusicXml(Bytes(), kFile);
          if (!score.ok()) return;
          fxhost::Document& document = *score->document;
          document.ClearTempoRecords();
          std::int32_t tempo = 67108;
          for (int m = 1; m <= document.MeasureCount(); ++m) {
            for (std::int32_t p = 0; p < document.MeasureDuration(m); p += 256, tempo += 50) {
              document.InsertTempoRecord(static_cast<std::uint16_t>(m), -1, EDTTempo{p, tempo, 1000});
            }
          }
          const fxhost::PlayedScore played(document);
          benchmark::DoNotOptimize(played.PlayedSeconds(0, played.Length()));
          benchmark::DoNotOptimize(fxhost::TempoMapMidi(document));
          benchmark::DoNotOptimize(fxhost::musicxml::ExportMusicXml(*score->source, document, false));
          records = document.TotalTempoRecordCount();
        },
        1);
  }
  if (records == 0) state.SkipWithError(("cannot import " + kFile).c_str());
  Report(state, total / static_cast<double>(state.iterations()));
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ImportRunExport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
