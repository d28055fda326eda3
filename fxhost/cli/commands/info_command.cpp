/*
 * Implements `fxhost info`: it selects the requested region through the run context, then prints
 * the plug-in's start report together with the host's menu status for that selection.
 */
#include "fxhost/cli/commands/info_command.h"

#include "fxhost/cli/options/file_options.h"

namespace fxhost::cli {

namespace {

void PrintStart(std::ostream& out, const PluginModule& module, const std::string& family,
                const StartReport& r, int status) {
  // The menu texts are read through MenuEntryFieldText with a limit of 128. The entries line
  // counts how many of the two enumeration results are nonzero, from 0 to 2.
  out << "Plug-in         " << module.path() << " (" << family << " entry points)\n"
      << "Bound to host   " << (r.mainResult ? "yes" : "no (every host function gives its fallback)") << "\n"
      << "Host version    " << HexWord(r.hostVersion) << "\n"
      << "Negotiated      " << HexWord(r.negotiatedVersion) << "\n"
      << "Init            " << r.initResult << ", flags byte " << HexWord(r.initFlags).replace(2, 6, "")
      << "\n"
      << "Menu entry      \"" << MenuEntryFieldText(r.entry.menuText, 128) << "\"\n"
      << "  description   \"" << MenuEntryFieldText(r.entry.description, 128) << "\"\n"
      << "  short name    \"" << MenuEntryFieldText(r.entry.shortName, 128) << "\"\n"
      << "  attributes    " << HexWord(r.entry.attributes) << "\n"
      << "  entries       " << (r.enumerateResult ? 1 : 0) + (r.secondEntryResult ? 1 : 0) << "\n"
      << "Menu status     " << status << (status ? " (enabled)" : " (disabled: no region selected)") << "\n";
}

}  // namespace

void AddInfoOptions(CLI::App& command, RunOptions& o) {
  command.add_option("--score", o.score, "Score file to open; default: the demo score")->check(FileName());
  command.add_option("--select", o.select, "Region to select for the menu status (default: none)");
}

int RunInfo(RunContext& context, RunOptions options, const PluginModule& module, EntryFamily family,
            const StartReport& start, const PluginHost& host, std::ostream& out) {
  // options is taken by value, so defaulting the selection to none changes only this call's copy.
  if (options.select.empty()) options.select = "none";
  const int status = context.Select(options);
  if (status != kExitSuccess) return status;
  // The menu status is read after Select, so it is the status for the region just selected.
  PrintStart(out, module, family == EntryFamily::kExt ? "Ext_" : "FinaleExtension", start, host.MenuStatus());
  return kExitSuccess;
}

}  // namespace fxhost::cli
