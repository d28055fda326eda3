/*
 * Loads a score, or the demo when --score is empty, and shows it either as readable tables or as
 * the score document in JSON. In JSON mode the summary and notes go to err, so that out holds only
 * the document. Load warnings and warnings about shared places go to err in both modes. With
 * --plot, an SVG of tempo against the printed measure numbers is written last.
 */
#include "fxhost/cli/commands/show_command.h"

#include "fxhost/base/file_io.h"
#include "fxhost/cli/commands/command_output.h"
#include "fxhost/cli/commands/exit_status.h"
#include "fxhost/cli/commands/score_loading.h"
#include "fxhost/cli/options/file_options.h"
#include "fxhost/cli/views/score_report.h"
#include "fxhost/cli/views/tempo_plot.h"
#include "fxhost/formats/json/score_file.h"

namespace fxhost::cli {

void AddShowOptions(CLI::App& command, ShowOptions& o) {
  command.add_option("--score", o.score, ScoreOptionHelp("show"))->check(FileName());
  command.add_option("--format", o.format, "Output: table (readable) or json (the score document)")
      ->check(CLI::IsMember({"table", "json"}));
  command
      .add_option("--plot", o.plot, "Draw the tempo against the printed measure numbers into this SVG file")
      ->check(FileName());
  command.add_flag("--all", o.all, "List every tempo record, however many");
}

int ShowScore(const ShowOptions& options, std::ostream& out, std::ostream& err) {
  // The files are checked before anything is loaded, so a bad path ends the command before any
  // output.
  if (const Status files = CheckOutputFiles({{"--score", options.score}}, {{"--plot", options.plot}});
      !files) {
    return Refuse(err, kExitUsage, files.error());
  }
  Result<LoadedScore> loaded = LoadScoreOrDemo(options.score);
  if (!loaded) return Refuse(err, kExitUsage, loaded.error());
  PrintWarnings(err, loaded->warnings);
  const Document& score = *loaded->document;
  const std::string name = ScoreName(options.score);
  const bool json = options.format == "json";
  std::ostream& log = json ? err : out;
  log << "Score " << name << " (" << loaded->format->family << "): " << score.MeasureCount() << " measures, "
      << score.TotalTempoRecordCount() << " tempo records\n";
  TableView view = ViewOf(*loaded);
  // Without --all the view decides how many tempo records the table lists.
  view.all = options.all;
  if (json) {
    out << ScoreToJson(score);
  } else {
    out << "\nTempo records:\n";
    PrintTempoTable(out, score, std::nullopt, {}, view);
    out << "\n";
    PrintTiming(out, nullptr, score, std::nullopt, view.numbers);
    // The curve needs at least one measure; the region spans from measure 1 to the end of the last
    // measure.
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
    plot.numbers = view.numbers;
    // The plot is written after the report, so a failed write returns kExitUsage with the report
    // already printed.
    if (const Status written = WriteFileReplacing(options.plot, TempoPlotSvg(score, plot)); !written) {
      return Refuse(err, kExitUsage, written.error());
    }
    log << "Plot written to " << options.plot << "\n";
  }
  return kExitSuccess;
}

}  // namespace fxhost::cli
