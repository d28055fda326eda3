// `fxhost frame`: loads the entries of one staff slot's measure through the
// plug-in's FX_LoadTGF binding, optionally inserts, deletes or reduces
// entries through the plug-in's frame bindings, and saves the frame through
// its FX_SaveTGF binding, as a plug-in's caller would. The bindings normalise
// the frame before the host sees it (unique note identifiers, cleared unused
// note slots, a placeholder note for each rest); the command shows the
// entries as the host gave them and as it stored them.
#ifndef FXHOST_CLI_COMMANDS_FRAME_COMMAND_H
#define FXHOST_CLI_COMMANDS_FRAME_COMMAND_H

#include <iosfwd>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "fxhost/cli/commands/score_command.h"
#include "fxhost/cli/modules/plugin_module.h"

namespace fxhost::cli {

struct FrameOptions {
  ScoreCommandOptions score;
  int slot = 1;
  int measure = 1;
  std::optional<int> insert;  // an entry index
  std::optional<int> remove;  // an entry index
  bool reduce = false;
  std::string restNotes;  // on, off, or empty: as the plug-in has it
};

void AddFrameOptions(CLI::App& command, FrameOptions& options);

// Runs the command on the bound plug-in; the result is fxhost's exit status.
int RunFrameCommand(const FrameOptions& options, const PluginModule& module, std::ostream& out,
                    std::ostream& err);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_FRAME_COMMAND_H
