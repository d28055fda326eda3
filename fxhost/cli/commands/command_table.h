// fxhost's command line: the global options and a table of the commands,
// each with its name, what it does, how its options are added, the function
// that runs it and whether it needs the plug-in loaded. A new command is a
// file in this folder and a row of the table.
#ifndef FXHOST_CLI_COMMANDS_COMMAND_TABLE_H
#define FXHOST_CLI_COMMANDS_COMMAND_TABLE_H

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "fxhost/cli/commands/frame_command.h"
#include "fxhost/cli/commands/layout_command.h"
#include "fxhost/cli/commands/record_command.h"
#include "fxhost/cli/commands/serve_command.h"
#include "fxhost/cli/commands/show_command.h"
#include "fxhost/cli/commands/worker_command.h"
#include "fxhost/cli/modules/plugin_host.h"
#include "fxhost/cli/modules/plugin_module.h"
#include "fxhost/cli/options/run_options.h"
#include "fxhost/cli/options/window_options.h"

namespace fxhost::cli {

struct GlobalOptions {
  std::string plugin;
  std::string entry = "finale";
  std::string hostVersion = HexWord(kDefaultHostVersion);
  std::vector<std::string> screens;
  std::string menuBar;  // empty: not given
};

// Every command's options; the command line fills those of the one it runs.
struct CommandOptions {
  GlobalOptions global;
  RunOptions info;
  RunOptions run;
  LayoutOptions layout;
  ShowOptions show;
  std::string sessionFile;
  RecordOptions record;
  FrameOptions frame;
  ServeOptions serve;
  WorkerOptions worker;
};

// The plug-in, loaded, bound to the host and started, for the commands that
// need it.
struct StartedPlugin {
  const PluginModule& module;
  EntryFamily family;
  PluginHost& host;
  const StartReport& start;
  const WindowOverrides& window;
};

struct Command {
  const char* name;
  const char* description;
  void (*addOptions)(CLI::App& command, CommandOptions& options);
  // plugin is null for a command that does not need it. The result is the
  // exit status; errors have been written to stderr.
  int (*run)(CommandOptions& options, const StartedPlugin* plugin);
  bool needsPlugin;
};

// In the order --help lists them.
const std::vector<Command>& Commands();

class CommandLine {
 public:
  CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Empty when the command line was read; else the exit status (help shown,
  // or a usage error reported).
  std::optional<int> Parse(int argc, const char* const* argv);
  // The command the command line names, once parsed.
  const Command& Chosen() const;

  CLI::App& app() { return app_; }
  CommandOptions& options() { return options_; }

 private:
  void AddGlobalOptions();
  void AddCommands();

  CLI::App app_;
  CommandOptions options_;
  std::vector<CLI::App*> commands_;  // one per row of the table
};

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_COMMAND_TABLE_H
