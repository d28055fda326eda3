// What one invocation of the plug-in is asked to do: the options of
// `fxhost run`, also read from each line of a session file.
#ifndef FXHOST_CLI_OPTIONS_RUN_OPTIONS_H
#define FXHOST_CLI_OPTIONS_RUN_OPTIONS_H

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "fxhost/base/result.h"
#include "fxhost/cli/options/tempo_option.h"

namespace fxhost::cli {

struct RunOptions {
  std::string score;         // score file; empty: keep the open score (the demo at first)
  std::string select;        // region; empty: every measure of the score
  std::string dialogScript;  // dialog actions, as text
  std::string dialogFile;    // dialog actions, from a file
  std::string start, stop;   // tempo marks such as q=120
  std::string after;         // last, next or return
  bool remove = false;
  std::string format = "table";
  std::string out;
  std::string midi;  // MIDI tempo map file
  std::string part;  // the MusicXML part that receives new tempo marks; empty: the first
  bool inPlace = false;
  bool dryRun = false;
  bool all = false;  // tables list every row
  bool trace = false;
  std::string plot;
  bool plotWhole = false;          // the plot spans the whole score, not the region and its surroundings
  std::string dialogPicture;       // SVG of the dialog as the user last saw it
  std::string notation = "marks";  // marks or hidden: what a written MusicXML score prints for the run
};

void AddRunOptions(CLI::App& command, RunOptions& options);

// The dialog actions that carry out --start, --stop, --after and --remove
// (empty when none of them was given), with the tempo marks they type.
struct OptionScript {
  std::string script;  // empty: the options ask for no dialog actions
  std::optional<TempoMark> start, stop;
};
// The script, or what is wrong with a tempo mark.
Result<OptionScript> ScriptFromOptions(const RunOptions& options);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_OPTIONS_RUN_OPTIONS_H
