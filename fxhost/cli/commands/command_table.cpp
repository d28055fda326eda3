/*
 * Builds fxhost's command line on CLI11. A static table pairs each command name with a function
 * that adds its options and a function that runs it. CommandLine registers the global options and
 * one subcommand per row, and all of them bind into the one CommandOptions it holds, so parsing
 * fills the fields the chosen command later reads. After Parse, Chosen finds the row by the
 * position of the parsed subcommand. Rows marked as needing the plug-in are run with a
 * StartedPlugin, and most of them build a RunContext on its host and window that writes to
 * std::cout and std::cerr.
 */
#include "fxhost/cli/commands/command_table.h"

#include <filesystem>
#include <iostream>

#include "fxhost/cli/commands/command_output.h"
#include "fxhost/cli/commands/info_command.h"
#include "fxhost/cli/commands/run_command.h"
#include "fxhost/cli/commands/serve_command.h"
#include "fxhost/cli/commands/session_command.h"
#include "fxhost/cli/commands/worker_command.h"
#include "fxhost/cli/options/file_options.h"

namespace fxhost::cli {

namespace {

void AddRun(CLI::App& command, CommandOptions& o) {
  AddRunOptions(command, o.run);
  command.footer(
      "Examples:\n"
      "  fxhost run --select 5-12 --start q=60 --stop q=120       accelerando over measures 5 to 12\n"
      "  fxhost run --select 3-4 --start h.=40 --stop q=60 --after return\n"
      "  fxhost run --score my.json --select 2:512-4:end --remove  remove the tempo marks there\n"
      "  fxhost run --score song.mxl --select 9-16 --start q=80 --stop q=120 --out song2.mxl --midi "
      "song2.mid\n"
      "                                                          a real score: MusicXML and MIDI out\n"
      "  fxhost run --select 5-8 --dialog \"type 10 80; type 19 160; click 1\"\n"
      "  fxhost run --select 5-8                                   work the dialog yourself\n"
      "  fxhost run --select 5-8 --start q=60 --stop q=90 --dialog-picture dialog.svg\n"
      "Dialog actions: click ID, set ID on|off, type ID TEXT, up ID, down ID, answer yes|no|ok, move X Y.");
}

void AddLayout(CLI::App& command, CommandOptions& o) {
  AddLayoutOptions(command, o.layout);
  command.footer(
      "Examples:\n"
      "  fxhost layout                                   the demo score's pages and systems\n"
      "  fxhost layout --score my.json --svg layout.svg  a score's layout, also drawn\n"
      "  fxhost --host-version 0x05000000 layout         as the toolbox reads it on a host of 2000");
}

// Info builds a context on the same host and window that run uses, so selecting a region for the
// menu status goes through the same path.
int Info(CommandOptions& o, const StartedPlugin* p) {
  RunContext context(p->host, p->window, std::cout, std::cerr);
  return RunInfo(context, o.info, p->module, p->family, p->start, p->host, std::cout);
}

// The context lives only for this call, so nothing of it outlives one invocation.
int Run(CommandOptions& o, const StartedPlugin* p) {
  RunContext context(p->host, p->window, std::cout, std::cerr);
  return context.Run(o.run);
}

int Session(CommandOptions& o, const StartedPlugin* p) {
  RunContext context(p->host, p->window, std::cout, std::cerr);
  return RunSession(context, o.sessionFile, std::cout, std::cerr);
}

// The global options as a worker of fxhost serve is given them.
std::vector<std::string> GlobalArgs(const GlobalOptions& g) {
  // The plug-in path is made absolute, so it does not depend on the working directory of the
  // process that reads these arguments.
  std::vector<std::string> args{"--plugin",       std::filesystem::absolute(g.plugin).string(),
                                "--entry",        g.entry,
                                "--host-version", g.hostVersion};
  // Each screen becomes its own --screen pair, which the TakeAll policy on --screen collects again
  // in order.
  for (const std::string& screen : g.screens) args.insert(args.end(), {"--screen", screen});
  // An empty menuBar means the option was not given, so it is left out instead of being passed on
  // as an empty value.
  if (!g.menuBar.empty()) args.insert(args.end(), {"--menu-bar", g.menuBar});
  return args;
}

}  // namespace

// The table is built once, on the first call. Chosen() relies on its row order matching the order
// in which AddCommands registered the subcommands.
const std::vector<Command>& Commands() {
  static const std::vector<Command> kCommands{
      {"info", "Show the version negotiation, the menu entry and its status",
       [](CLI::App& c, CommandOptions& o) { AddInfoOptions(c, o.info); }, Info, true},
      {"run", "Invoke the plug-in once on a region of a score", AddRun, Run, true},
      {"layout", "Show the score's pages and staff systems as the plug-in's score toolbox reads them",
       AddLayout,
       [](CommandOptions& o, const StartedPlugin* p) {
         // layout uses only the loaded module, but the row still asks for the plug-in to be
         // started first.
         return RunLayout(p->module, o.layout, std::cout, std::cerr);
       },
       true},
      {"show", "Show a score's tempo records, playing time and tempo curve without running the plug-in",
       [](CLI::App& c, CommandOptions& o) { AddShowOptions(c, o.show); },
       [](CommandOptions& o, const StartedPlugin*) { return ShowScore(o.show, std::cout, std::cerr); },
       false},
      {"session",
       "Run several invocations in one host process, one per line of a file (options of 'run', or undo, "
       "redo)",
       [](CLI::App& c, CommandOptions& o) { AddSessionOptions(c, o.sessionFile); }, Session, true},
      {"record",
       "Load a host record through the plug-in's record binding (composite records included), and save it",
       [](CLI::App& c, CommandOptions& o) { AddRecordOptions(c, o.record); },
       [](CommandOptions& o, const StartedPlugin* p) {
         return RunRecordCommand(o.record, p->module, std::cout, std::cerr);
       },
       true},
      {"frame",
       "Load a measure's entries through the plug-in's frame bindings, which normalise them, and save them",
       [](CLI::App& c, CommandOptions& o) { AddFrameOptions(c, o.frame); },
       [](CommandOptions& o, const StartedPlugin* p) {
         return RunFrameCommand(o.frame, p->module, std::cout, std::cerr);
       },
       true},
      {"serve", "Run the plug-in in your web browser: a local server for its page",
       [](CLI::App& c, CommandOptions& o) { AddServeOptions(c, o.serve); },
       [](CommandOptions& o, const StartedPlugin*) { return RunServe(o.serve, GlobalArgs(o.global)); },
       false},
      // Not for users: the plug-in of one browser session, which serve starts.
      {"worker", "One browser session's plug-in, for fxhost serve (JSON lines)",
       [](CLI::App& c, CommandOptions& o) {
         AddWorkerOptions(c, o.worker);
         // An empty group name hides worker from --help; it can still be named on the command
         // line.
         c.group("");
       },
       [](CommandOptions& o, const StartedPlugin* p) {
         // The worker uses the host and window of the plug-in started in its own process,
         // configured by the global arguments that GlobalArgs built for it.
         return RunWorkerProcess(p->host, p->window, o.worker);
       },
       true},
  };
  return kCommands;
}

CommandLine::CommandLine()
    : app_(
          "fxhost runs the ZI Rudid plug-in as its notation host would: it loads the plug-in, serves it a "
          "score, selects a region, opens the plug-in's Accel/Rit dialog for you (or for a script) and shows "
          "the tempo records that come of it.") {
  AddGlobalOptions();
  AddCommands();
}

void CommandLine::AddGlobalOptions() {
  GlobalOptions& g = options_.global;
  // Options the subcommand does not know fall through to the main app, so global options can also
  // follow the command name.
  app_.fallthrough();
  // Exactly one subcommand must be given; none, or more than one, is a parse error that Parse
  // reports.
  app_.require_subcommand(1);
  // This is set before the option is added so that capture_default_str shows the default plug-in
  // path in --help.
  g.plugin = DefaultPluginPath();
  // Later options win, so that a wrapper's defaults can be overridden.
  app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app_.add_option("--plugin", g.plugin, "Plug-in module to load")->check(FileName())->capture_default_str();
  app_.add_option("--entry", g.entry, "Entry points to use: finale (FinaleExtension...) or ext (Ext_...)")
      ->check(CLI::IsMember({"finale", "ext"}))
      ->capture_default_str();
  app_.add_option("--host-version", g.hostVersion, "Host version the plug-in is told")->capture_default_str();
  // This option overrides the TakeLast default with TakeAll, so repeated --screen values
  // accumulate instead of replacing each other.
  app_.add_option(
          "--screen", g.screens,
          "A screen as WIDTHxHEIGHT+X+Y in points, y upward (repeat for several; default 1440x900+0+0)")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app_.add_option("--menu-bar", g.menuBar, "Menu bar height in points (default 22)")->check(NonEmpty());
}

void CommandLine::AddCommands() {
  for (const Command& command : Commands()) {
    // A subcommand's index in commands_ equals its row in Commands(); Chosen() depends on that.
    CLI::App* app = app_.add_subcommand(command.name, command.description);
    command.addOptions(*app, options_);
    commands_.push_back(app);
  }
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
  try {
    // Help requests arrive as CLI11 exceptions; app_.exit prints the help and returns the status
    // CLI11 gives for them.
    app_.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app_.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app_.exit(e);
  } catch (const CLI::ParseError& e) {
    // Any other parse error is reported as fxhost's own usage message and returns kExitUsage.
    return RefuseUsage(std::cerr, e.what());
  }
  return std::nullopt;
}

const Command& CommandLine::Chosen() const {
  // After a successful Parse, require_subcommand(1) means exactly one subcommand has parsed() set,
  // and its index selects the row.
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    if (commands_[i]->parsed()) return Commands()[i];
  }
  // require_subcommand(1) lets no parsed command line come without one.
  return Commands().front();
}

}  // namespace fxhost::cli
