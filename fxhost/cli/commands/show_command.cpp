#include "fxhost/cli/commands/show_command.h"

#include "fxhost/base/file_io.h"
#include "fxhost/cli/commands/demo_score.h"
#include "fxhost/cli/commands/run_command.h"
#include "fxhost/cli/options/file_options.h"
#include "fxhost/cli/options/measure_beats.h"
#include "fxhost/cli/views/score_report.h"
#include "fxhost/cli/views/tempo_plot.h"
#include "fxhost/formats/json/score_file.h"

namespace fxhost::cli {

void AddShowOptions(CLI::App& command, ShowOptions& o) {
  command
      .add_option("--score", o.score,
                  "Score to show: a JSON score file or MusicXML (.musicxml, .xml, .mxl), told apart by "
                  "content; default: the built-in demo score")
      ->check(FileName());
  command.add_option("--format", o.format, "Output: table (readable) or json (the score document)")
      ->check(CLI::IsMember({"table", "json"}));
  command.add_option("--plot", o.plot, "Draw the tempo against the score position into this SVG file")
      ->check(FileName());
  command.add_flag("--all", o.all, "List every tempo record, however many");
}

Result<LoadedScore> LoadScoreOrDemo(const std::string& path) {
  return path.empty() ? LoadScoreBytes(DemoScoreJson(), "demo score") : LoadScoreFile(path);
}

TableView ViewOf(const LoadedScore& score) {
  TableView view;
  view.numbers = MeasureNumbers(score.measureNumbers);
  view.beatLengths = CountingBeats(*score.document, score.beatLengths);
  return view;
}

void PrintWarnings(std::ostream& err, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) err << "fxhost: warning: " << warning << "\n";
}

int ShowScore(const ShowOptions& options, std::ostream& out, std::ostream& err) {
  if (const Status files = CheckOutputFiles({{"--score", options.score}}, {{"--plot", options.plot}});
      !files) {
    err << "fxhost: " << files.error() << "\n";
    return kExitUsage;
  }
  Result<LoadedScore> loaded = LoadScoreOrDemo(options.score);
  if (!loaded) {
    err << "fxhost: " << loaded.error() << "\n";
    return kExitUsage;
  }
  PrintWarnings(err, loaded->warnings);
  const Document& score = *loaded->document;
  const std::string name = options.score.empty() ? "the demo score" : options.score;
  const bool json = options.format == "json";
  std::ostream& log = json ? err : out;
  log << "Score " << name << " (" << (loaded->musicxml ? "MusicXML" : "JSON score file")
      << "): " << score.MeasureCount() << " measures, " << score.TotalTempoRecordCount()
      << " tempo records\n";
  TableView view = ViewOf(*loaded);
  view.all = options.all;
  if (json) {
    out << ScoreToJson(score);
  } else {
    out << "\nTempo records:\n";
    PrintTempoTable(out, score, std::nullopt, {}, view);
    out << "\n";
    PrintTiming(out, nullptr, score, std::nullopt, view.numbers);
    if (score.MeasureCount() > 0) {
      EREGION whole{};
      whole.startMeasure = 1;
      whole.endMeasure = static_cast<std::int16_t>(score.MeasureCount());
      whole.endPosition = kRegionToMeasureEnd;
      out << "\n";
      PrintTempoCurve(out, score, whole, view);
    }
  }
  PrintWarnings(err, SharedPlaceWarnings(score, view.numbers));
  if (!options.plot.empty()) {
    PlotRequest plot;
    plot.title = "Tempo of " + name;
    if (const Status written = WriteFileReplacing(options.plot, TempoPlotSvg(score, plot)); !written) {
      err << "fxhost: " << written.error() << "\n";
      return kExitUsage;
    }
    log << "Plot written to " << options.plot << "\n";
  }
  return kExitSuccess;
}

}  // namespace fxhost::cli
