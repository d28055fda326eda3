// `fxhost layout`: opens a score and shows what the plug-in's score toolbox
// answers about its layout: as a table, as JSON, and as a picture.
#ifndef FXHOST_CLI_COMMANDS_LAYOUT_COMMAND_H
#define FXHOST_CLI_COMMANDS_LAYOUT_COMMAND_H

#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

#include "fxhost/cli/modules/plugin_module.h"

namespace fxhost::cli {

struct LayoutOptions {
  std::string score;  // empty: the demo score
  std::string format = "table";
  std::string svg;
  std::string toolbox;  // empty: the companion beside the plug-in
  bool trace = false;
};

void AddLayoutOptions(CLI::App& command, LayoutOptions& options);

// Opens the score as the host's current document in a document window,
// binds the toolbox companion to the host with the host version the started
// plug-in keeps, asks the toolbox and reports. The result is the exit
// status; errors have been written to err in one line.
int RunLayout(const PluginModule& plugin, const LayoutOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_LAYOUT_COMMAND_H
