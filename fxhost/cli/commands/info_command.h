// `fxhost info`: opens and selects as asked, then shows how the plug-in
// started: the version negotiation, its menu entry and the entry's status.
#ifndef FXHOST_CLI_COMMANDS_INFO_COMMAND_H
#define FXHOST_CLI_COMMANDS_INFO_COMMAND_H

#include <ostream>

#include <CLI/CLI.hpp>

#include "fxhost/cli/commands/run_command.h"
#include "fxhost/cli/modules/plugin_host.h"
#include "fxhost/cli/modules/plugin_module.h"
#include "fxhost/cli/options/run_options.h"

namespace fxhost::cli {

// --score and --select, as `run` reads them.
void AddInfoOptions(CLI::App& command, RunOptions& options);

// The region defaults to none, so that the status is the one a score
// without a selection gets. The result is the exit status.
int RunInfo(RunContext& context, RunOptions options, const PluginModule& module, EntryFamily family,
            const StartReport& start, const PluginHost& host, std::ostream& out);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_INFO_COMMAND_H
