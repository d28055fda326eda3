// fxhost: a simulated notation host for running the ZI Rudid plug-in on Linux.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "fxhost/base/file_io.h"
#include "fxhost/base/result.h"
#include "fxhost/cli/commands/frame_command.h"
#include "fxhost/cli/commands/layout_command.h"
#include "fxhost/cli/commands/record_command.h"
#include "fxhost/cli/commands/run_command.h"
#include "fxhost/cli/commands/serve_command.h"
#include "fxhost/cli/commands/show_command.h"
#include "fxhost/cli/commands/worker_command.h"
#include "fxhost/cli/modules/plugin_host.h"
#include "fxhost/cli/modules/plugin_module.h"
#include "fxhost/cli/options/file_options.h"
#include "fxhost/cli/options/run_options.h"
#include "fxhost/cli/options/window_options.h"
#include "fxhost/host/host_registration.h"

namespace {

using namespace fxhost::cli;

// Held as text so that validation and conversion happen in Main, after parsing. An empty menuBar
// means the option was not given.
struct GlobalOptions {
  std::string plugin;
  std::string entry = "finale";
  std::string hostVersion = "0x1B200000";
  std::vector<std::string> screens;
  std::string menuBar;  // empty: not given
};

// Always "0x" followed by eight uppercase hex digits, for example 255 gives "0x000000FF". That is
// 10 characters plus the terminator, well within the buffer.
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

int Usage(const std::string& message) {
  std::cerr << "fxhost: " << message << " (see 'fxhost --help')\n";
  return kExitUsage;
}

// Base 0 lets "0x1F" be read as hex, a leading 0 as octal, and anything else as decimal. A partial
// read such as "12abc" is refused because `used` falls short of the length. The upper bound is
// checked because unsigned long may be wider than 32 bits, and invalid or out-of-range text makes
// stoul throw, which is caught here.
fxhost::Result<std::uint32_t> ParseVersion(const std::string& text) {
  auto refuse = [&text] {
    return fxhost::Fail("--host-version '" + text + "' is not a 32-bit number such as 0x1B200000");
  };
  try {
    size_t used = 0;
    const unsigned long value = std::stoul(text, &used, 0);
    if (used != text.size() || value > 0xFFFFFFFFul) return refuse();
    return static_cast<std::uint32_t>(value);
  } catch (const std::exception&) {
    return refuse();
  }
}

// The flags byte keeps only the last two hex digits: 0x000000A5 prints as "0xA5". The entry count
// is how many of the two enumeration results succeeded, from 0 to 2. Any nonzero menu status
// prints as enabled.
void PrintStart(const PluginModule& module, const std::string& family, const StartReport& r, int status) {
  std::cout << "Plug-in         " << module.path() << " (" << family << " entry points)\n"
            << "Bound to host   " << (r.mainResult ? "yes" : "no (every host function gives its fallback)")
            << "\n"
            << "Host version    " << Hex(r.hostVersion) << "\n"
            << "Negotiated      " << Hex(r.negotiatedVersion) << "\n"
            << "Init            " << r.initResult << ", flags byte " << Hex(r.initFlags).replace(2, 6, "")
            << "\n"
            << "Menu entry      \"" << MenuEntryFieldText(r.entry.menuText, 128) << "\"\n"
            << "  description   \"" << MenuEntryFieldText(r.entry.description, 128) << "\"\n"
            << "  short name    \"" << MenuEntryFieldText(r.entry.shortName, 128) << "\"\n"
            << "  attributes    " << Hex(r.entry.attributes) << "\n"
            << "  entries       " << (r.enumerateResult ? 1 : 0) + (r.secondEntryResult ? 1 : 0) << "\n"
            << "Menu status     " << status << (status ? " (enabled)" : " (disabled: no region selected)")
            << "\n";
}

// The global options as a worker of fxhost serve is given them.
std::vector<std::string> GlobalArgs(const GlobalOptions& g) {
  // The plug-in path is made absolute so that it still names the same file whatever the child's
  // working directory. Each screen gets its own --screen, and --menu-bar is passed only when it
  // was given.
  std::vector<std::string> args{"--plugin",       std::filesystem::absolute(g.plugin).string(),
                                "--entry",        g.entry,
                                "--host-version", g.hostVersion};
  for (const std::string& screen : g.screens) args.insert(args.end(), {"--screen", screen});
  if (!g.menuBar.empty()) args.insert(args.end(), {"--menu-bar", g.menuBar});
  return args;
}

// fxhost's command line: the global options and the commands.
struct CommandLine {
  // Not copyable because CLI11 binds options to these members' addresses and the subcommand
  // pointers point into app, so a copy would parse into the original object's fields.
  CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  CLI::App app{
      "fxhost runs the ZI Rudid plug-in as its notation host would: it loads the plug-in, serves it a "
      "score, selects a region, opens the plug-in's Accel/Rit dialog for you (or for a script) and shows "
      "the tempo records that come of it."};
  GlobalOptions global;
  CLI::App* info = nullptr;
  RunOptions infoOptions;
  CLI::App* run = nullptr;
  RunOptions runOptions;
  CLI::App* layout = nullptr;
  LayoutOptions layoutOptions;
  CLI::App* show = nullptr;
  ShowOptions showOptions;
  CLI::App* session = nullptr;
  std::string sessionFile;
  CLI::App* record = nullptr;
  RecordOptions recordOptions;
  CLI::App* frame = nullptr;
  FrameOptions frameOptions;
  CLI::App* serve = nullptr;
  ServeOptions serveOptions;
  CLI::App* worker = nullptr;
  WorkerOptions workerOptions;
};

CommandLine::CommandLine() {
  // fallthrough lets global options follow the subcommand name. require_subcommand(1) demands
  // exactly one subcommand, which Main relies on when it treats session as the only case left.
  app.fallthrough();
  app.require_subcommand(1);
  // Set before the option is added, so that capture_default_str shows this path in the help.
  global.plugin = DefaultPluginPath();
  // Later options win, so that a wrapper's defaults can be overridden.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--plugin", global.plugin, "Plug-in module to load")
      ->check(FileName())
      ->capture_default_str();
  app.add_option("--entry", global.entry, "Entry points to use: finale (FinaleExtension...) or ext (Ext_...)")
      ->check(CLI::IsMember({"finale", "ext"}))
      ->capture_default_str();
  app.add_option("--host-version", global.hostVersion, "Host version the plug-in is told")
      ->capture_default_str();
  app.add_option(
         "--screen", global.screens,
         "A screen as WIDTHxHEIGHT+X+Y in points, y upward (repeat for several; default 1440x900+0+0)")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--menu-bar", global.menuBar, "Menu bar height in points (default 22)")->check(NonEmpty());

  info = app.add_subcommand("info", "Show the version negotiation, the menu entry and its status");
  info->add_option("--score", infoOptions.score, "Score file to open; default: the demo score")
      ->check(FileName());
  info->add_option("--select", infoOptions.select, "Region to select for the menu status (default: none)");

  run = app.add_subcommand("run", "Invoke the plug-in once on a region of a score");
  AddRunOptions(*run, runOptions);
  run->footer(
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

  layout = app.add_subcommand(
      "layout", "Show the score's pages and staff systems as the plug-in's score toolbox reads them");
  AddLayoutOptions(*layout, layoutOptions);
  layout->footer(
      "Examples:\n"
      "  fxhost layout                                   the demo score's pages and systems\n"
      "  fxhost layout --score my.json --svg layout.svg  a score's layout, also drawn\n"
      "  fxhost --host-version 0x05000000 layout         as the toolbox reads it on a host of 2000");

  show = app.add_subcommand(
      "show", "Show a score's tempo records, playing time and tempo curve without running the plug-in");
  AddShowOptions(*show, showOptions);

  session = app.add_subcommand(
      "session", "Run several invocations in one host process, one per line of a file (options of 'run')");
  session->add_option("file", sessionFile, "Session file; '#' starts a comment")
      ->required()
      ->check(FileName());

  record = app.add_subcommand(
      "record",
      "Load a host record through the plug-in's record binding (composite records included), and save it");
  AddRecordOptions(*record, recordOptions);
  frame = app.add_subcommand(
      "frame",
      "Load a measure's entries through the plug-in's frame bindings, which normalise them, and save them");
  AddFrameOptions(*frame, frameOptions);
  serve = app.add_subcommand("serve", "Run the plug-in in your web browser: a local server for its page");
  AddServeOptions(*serve, serveOptions);
  worker = app.add_subcommand("worker", "One browser session's plug-in, for fxhost serve (JSON lines)");
  AddWorkerOptions(*worker, workerOptions);
  // An empty group hides the subcommand from the help.
  worker->group("");  // not for users
}

// Empty when the command line was read; else the exit status (help shown,
// or a usage error reported).
std::optional<int> Parse(CommandLine& cli, int argc, char** argv) {
  // A help request prints the help and returns the App's exit code for it; any other parse error
  // becomes a one-line usage error.
  try {
    cli.app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Usage(e.what());
  }
  return std::nullopt;
}

// fxhost info: opens and selects as asked, then shows the plug-in's start.
int Info(RunContext& context, CommandLine& cli, const PluginModule& module, const StartReport& start,
         const PluginHost& host) {
  // With no selection asked for, nothing is selected, so the menu status reflects that no region
  // is chosen.
  if (cli.infoOptions.select.empty()) cli.infoOptions.select = "none";
  const int status = context.Select(cli.infoOptions);
  if (status != kExitSuccess) return status;
  PrintStart(module, cli.global.entry == "ext" ? "Ext_" : "FinaleExtension", start, host.MenuStatus());
  return kExitSuccess;
}

// fxhost session FILE: each line is the options of one run; the worst exit
// status of all lines is the session's.
int RunSessionFile(RunContext& context, const std::string& path) {
  // An unreadable or oversized file is a usage error. Each line's text from its first '#' onward
  // is cut, even inside quotes, and blank lines are skipped while still counting toward line
  // numbers. Every line gets a fresh App and RunOptions so that no option carries over. A line
  // that fails to parse is reported with its place, counts as a usage error, and the lines after
  // it still run. The result is the numerically largest status: 0, 2 and 1 give 2.
  fxhost::Result<std::string> text = fxhost::ReadFileCapped(path, kMaxScriptBytes, "a session file");
  if (!text) return Usage(text.error());
  std::istringstream lines(std::move(text).value());
  int worst = kExitSuccess;
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    CLI::App line_app{"session line"};
    RunOptions line_options;
    AddRunOptions(line_app, line_options);
    try {
      // false: the line has no program name in front, so its first word is already an option.
      line_app.parse(line, false);
    } catch (const CLI::ParseError& e) {
      std::cerr << "fxhost: " << path << ":" << number << ": " << e.what() << "\n";
      worst = std::max(worst, kExitUsage);
      continue;
    }
    std::cout << "== " << path << ":" << number << ": " << line << "\n";
    context.SetPlace(path + ":" + std::to_string(number));
    worst = std::max(worst, context.Run(line_options));
  }
  return worst;
}

// show and serve return before the plug-in is loaded; serve hands its workers the global options
// again. The host version and window options are checked next, so a bad option fails before the
// module is loaded. The host is then started for every remaining command, even those that do not
// use the start report. worker returns before the RunContext is built because it makes its own
// context around captured streams.
int Main(int argc, char** argv) {
  CommandLine cli;
  if (const std::optional<int> status = Parse(cli, argc, argv)) return *status;
  if (cli.show->parsed()) return ShowScore(cli.showOptions, std::cout, std::cerr);
  if (cli.serve->parsed()) return RunServe(cli.serveOptions, GlobalArgs(cli.global));
  const GlobalOptions& g = cli.global;
  const fxhost::Result<std::uint32_t> host_version = ParseVersion(g.hostVersion);
  if (!host_version) return Usage(host_version.error());
  // Checked now so that a bad option is reported before anything runs; a
  // score file opened later may bring its own screens, which these override.
  double menuBar = -1;  // not given
  if (!g.menuBar.empty()) {
    const fxhost::Result<double> parsed = ParseMenuBar(g.menuBar);
    if (!parsed) return Usage(parsed.error());
    menuBar = *parsed;
  }
  if (const fxhost::Status window = ApplyWindowOptions(g.screens, menuBar, {}); !window) {
    return Usage(window.error());
  }

  fxhost::RegisterAsHostBundle();
  const auto family = g.entry == "ext" ? EntryFamily::kExt : EntryFamily::kFinaleExtension;
  const fxhost::Result<std::unique_ptr<PluginModule>> module = PluginModule::Load(g.plugin, family);
  if (!module) {
    std::cerr << "fxhost: " << module.error()
              << "; build it with ./dev.sh build or name another with --plugin\n";
    return kExitUsage;
  }
  PluginHost host(**module);
  // Only info prints this report; for every later command the start matters only for the state it
  // leaves in the host.
  const StartReport start = host.Start(*host_version);
  if (cli.layout->parsed()) return RunLayout(**module, cli.layoutOptions, std::cout, std::cerr);

  if (cli.worker->parsed())
    return RunWorkerProcess(host, WindowOverrides{g.screens, menuBar}, cli.workerOptions);
  RunContext context(host, WindowOverrides{g.screens, menuBar}, std::cout, std::cerr);
  if (cli.info->parsed()) return Info(context, cli, **module, start, host);
  if (cli.run->parsed()) return context.Run(cli.runOptions);
  if (cli.record->parsed()) return RunRecordCommand(cli.recordOptions, **module, std::cout, std::cerr);
  if (cli.frame->parsed()) return RunFrameCommand(cli.frameOptions, **module, std::cout, std::cerr);
  context.SetSessionFile(cli.sessionFile);
  // The only subcommand left, since parsing demanded exactly one and every other one has returned.
  return RunSessionFile(context, cli.sessionFile);
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing is expected to throw this far; if something does, say so in one
  // line rather than abort.
  try {
    // Any exception that reaches here is reported as one line and the exit status becomes
    // kExitUsage.
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "fxhost: out of memory (a file too large for the memory this process may use?)\n";
  } catch (const std::exception& e) {
    std::cerr << "fxhost: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "fxhost: failed for an unknown reason\n";
  }
  return kExitUsage;
}
