/*
 * Finds a command's score, either the named file or the built-in demo, and how tables present it.
 */
#include "fxhost/cli/commands/score_loading.h"

#include "fxhost/cli/commands/demo_score.h"
#include "fxhost/cli/options/measure_beats.h"
#include "fxhost/document/measure_numbers.h"

namespace fxhost::cli {

Result<LoadedScore> LoadScoreOrDemo(const std::string& path) {
  // An empty path loads the embedded demo JSON, labelled "demo score" in any error.
  return path.empty() ? LoadScoreBytes(DemoScoreJson(), "demo score") : LoadScoreFile(path);
}

std::string ScoreName(const std::string& path) { return path.empty() ? "the demo score" : path; }

TableView ViewOf(const LoadedScore& score) {
  TableView view;
  view.numbers = MeasureNumbers(score.measureNumbers);
  // Beat lengths are counted from the document together with the lengths the file stated.
  view.beatLengths = CountingBeats(*score.document, score.beatLengths);
  return view;
}

}  // namespace fxhost::cli
