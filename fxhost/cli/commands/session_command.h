// `fxhost session FILE`: several invocations in one host process, one per
// line of a file, each line holding the options of `fxhost run`, or "undo"
// or "redo" to take back the last run that changed the score or put it back.
#ifndef FXHOST_CLI_COMMANDS_SESSION_COMMAND_H
#define FXHOST_CLI_COMMANDS_SESSION_COMMAND_H

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "fxhost/cli/commands/run_command.h"

namespace fxhost::cli {

void AddSessionOptions(CLI::App& command, std::string& file);

// Runs every line; '#' starts a comment. The result is the worst exit
// status of all lines.
int RunSession(RunContext& context, const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_SESSION_COMMAND_H
