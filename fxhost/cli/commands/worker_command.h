// fxhost worker: the plug-in for one browser session, worked by fxhost serve
// over a pipe. It reads one JSON request a line on standard input and
// answers one JSON object a line on standard output (docs/serve-protocol.md):
// open a score, run the plug-in on a region with the dialog worked by the
// requests that follow, give the score's bytes. Whatever else the process
// prints goes to standard error, so that nothing breaks the protocol.
#ifndef FXHOST_CLI_COMMANDS_WORKER_COMMAND_H
#define FXHOST_CLI_COMMANDS_WORKER_COMMAND_H

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "fxhost/cli/commands/run_command.h"

namespace fxhost::cli {

struct WorkerOptions {
  std::string score;  // the score "open" gives without a path; empty: the demo
  std::string dir;    // a folder of the session for the worker's own files
};

void AddWorkerOptions(CLI::App& command, WorkerOptions& options);
// The worker as a process: answers go to the standard output as it was, and
// the standard output from then on is the standard error. The exit status.
int RunWorkerProcess(PluginHost& host, const WindowOverrides& window, const WorkerOptions& options);

// Serves requests from in until its end; the exit status.
int RunWorker(PluginHost& host, const WindowOverrides& window, const WorkerOptions& options, std::istream& in,
              std::ostream& out);

// A score with whole-measure rests in the measures of the document, for
// engraving a score that was not read from MusicXML.
std::string PlaceholderMusicXml(const Document& document, const MeasureNumbers& numbers);

// Bytes as base64 (RFC 4648, with padding), and back; nothing for text that
// is not base64.
std::string Base64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_WORKER_COMMAND_H
