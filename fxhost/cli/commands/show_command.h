// `fxhost show`: a score's tempo records, playing time and tempo curve, read
// from the file without loading or running the plug-in.
#ifndef FXHOST_CLI_COMMANDS_SHOW_COMMAND_H
#define FXHOST_CLI_COMMANDS_SHOW_COMMAND_H

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace fxhost::cli {

struct ShowOptions {
  std::string score;  // empty: the demo score
  std::string format = "table";
  std::string plot;
  bool all = false;
};

void AddShowOptions(CLI::App& command, ShowOptions& options);

// The exit status: 0, or 2 for a score that cannot be read or a plot that
// cannot be written (the one-line reason on err).
int ShowScore(const ShowOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_SHOW_COMMAND_H
