// fxhost: a simulated notation host for running the ZI Rudid plug-in on Linux.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "fxhost/base/result.h"
#include "fxhost/cli/commands/command_output.h"
#include "fxhost/cli/commands/command_table.h"
#include "fxhost/cli/commands/exit_status.h"
#include "fxhost/cli/modules/plugin_host.h"
#include "fxhost/cli/modules/plugin_module.h"
#include "fxhost/cli/options/window_options.h"
#include "fxhost/host/host_registration.h"

namespace {

using namespace fxhost::cli;

fxhost::Result<std::uint32_t> ParseVersion(const std::string& text) {
  auto refuse = [&text] {
    return fxhost::Fail("--host-version '" + text + "' is not a 32-bit number such as " +
                        HexWord(kDefaultHostVersion));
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

// Checked before the plug-in is loaded, so that a bad option is reported
// before anything runs; a score file opened later may bring its own
// screens, which these override.
fxhost::Result<WindowOverrides> CheckWindowOptions(const GlobalOptions& g) {
  fxhost::Result<WindowOverrides> window = ParseWindowOptions(g.screens, g.menuBar);
  if (!window) return window;
  if (const fxhost::Status applied = ApplyWindowOptions(*window, {}); !applied) return applied.failure();
  return window;
}

// Loads and starts the plug-in, then runs the command with it.
int RunWithPlugin(const Command& command, CommandOptions& options) {
  const GlobalOptions& g = options.global;
  const fxhost::Result<std::uint32_t> hostVersion = ParseVersion(g.hostVersion);
  if (!hostVersion) return RefuseUsage(std::cerr, hostVersion.error());
  const fxhost::Result<WindowOverrides> window = CheckWindowOptions(g);
  if (!window) return RefuseUsage(std::cerr, window.error());

  fxhost::RegisterAsHostBundle();
  const auto family = g.entry == "ext" ? EntryFamily::kExt : EntryFamily::kFinaleExtension;
  const fxhost::Result<std::unique_ptr<PluginModule>> module = PluginModule::Load(g.plugin, family);
  if (!module) {
    return Refuse(std::cerr, kExitUsage,
                  module.error() + "; build it with ./dev.sh build or name another with --plugin");
  }
  PluginHost host(**module);
  const StartReport start = host.Start(*hostVersion);
  const StartedPlugin plugin{**module, family, host, start, *window};
  return command.run(options, &plugin);
}

int Main(int argc, char** argv) {
  CommandLine cli;
  if (const std::optional<int> status = cli.Parse(argc, argv)) return *status;
  const Command& command = cli.Chosen();
  if (!command.needsPlugin) return command.run(cli.options(), nullptr);
  return RunWithPlugin(command, cli.options());
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing is expected to throw this far; if something does, say so in one
  // line rather than abort.
  try {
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
