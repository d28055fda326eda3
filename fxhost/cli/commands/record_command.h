// `fxhost record`: loads one host data record through the plug-in's
// FX_LoadEData binding, as a plug-in's caller would, and shows it; with
// --set it changes words of it and saves it back through FX_SaveEData, and
// shows which of the document's records the save changed. For the composite
// tags (pfDP, pfSI, pfMS, pf05) the binding assembles the record from its
// source records in the score and spreads a save back over them; --trace
// shows each source record it loads and stores.
#ifndef FXHOST_CLI_COMMANDS_RECORD_COMMAND_H
#define FXHOST_CLI_COMMANDS_RECORD_COMMAND_H

#include <iosfwd>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "fxhost/base/result.h"
#include "fxhost/cli/commands/score_command.h"
#include "fxhost/cli/modules/plugin_host.h"
#include "fxhost/cli/modules/plugin_module.h"

namespace fxhost::cli {

struct RecordOptions {
  ScoreCommandOptions score;
  std::string tag;
  std::string key = "0,0";
  std::vector<std::string> words;  // OFFSET=VALUE, 16 bits
  std::vector<std::string> longs;  // OFFSET=VALUE, 32 bits
  std::string saveVersion = HexWord(kDefaultHostVersion);
};

void AddRecordOptions(CLI::App& command, RecordOptions& options);

// "OWNER,INDEX", owner 0..65535 and index -32768..32767.
Result<EDataKey> ParseKey(const std::string& text);

// Runs the command on the bound plug-in; the result is fxhost's exit status.
int RunRecordCommand(const RecordOptions& options, const PluginModule& module, std::ostream& out,
                     std::ostream& err);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_RECORD_COMMAND_H
