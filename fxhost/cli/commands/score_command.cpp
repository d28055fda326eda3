/*
 * Sets up the shared frame for commands that drive plug-in bindings on a score file. Open
 * validates --out, loads the score and installs it as the host's current document. Calls are
 * bracketed by StartCalls and EndCalls to trace them, and WriteOut saves the document. The
 * destructor undoes the global settings Open and StartCalls made.
 */
#include "fxhost/cli/commands/score_command.h"

#include <ostream>

#include "fxhost/cli/commands/command_output.h"
#include "fxhost/cli/options/file_options.h"
#include "fxhost/formats/score_formats.h"
#include "fxhost/host/host_state.h"

namespace fxhost::cli {

void AddScoreCommandOptions(CLI::App& command, ScoreCommandOptions& o) {
  command.add_option("--score", o.score, "Score file to open (JSON, or MusicXML by its content)")
      ->required()
      ->check(FileName());
  command.add_option("--out", o.out, "Write the score document to this JSON file afterwards")
      ->check(FileName());
  command.add_flag("--in-place", o.inPlace, "Allow --out to overwrite the --score file");
  command.add_flag("--trace", o.trace, "Print every host call the plug-in makes");
}

Result<std::unique_ptr<ScoreCommand>> ScoreCommand::Open(const ScoreCommandOptions& options) {
  // --out is checked against the score file before anything is read, so a refused command loads
  // nothing.
  if (const Result<bool> replacesScore = OutReplacesScore(options.out, options.score, options.inPlace);
      !replacesScore) {
    return replacesScore.failure();
  }
  const ScoreFormat* outFormat = nullptr;
  if (!options.out.empty()) {
    const Result<const ScoreFormat*> format = OutputFormatOf(options.out);
    if (!format) return format.failure();
    // MusicXML carries a score's tempo, not the host's other records.
    outFormat = *format;
    // Only a format that keeps the whole document is accepted, since these commands change more
    // than tempo.
    if (!outFormat->wholeDocument) {
      return Fail("--out " + options.out + ": records and entries are kept in fxhost's JSON score files; " +
                  "name the output .json");
    }
  }
  Result<LoadedScore> read = LoadScoreFile(options.score);
  if (!read) return read.failure();
  std::unique_ptr<ScoreCommand> command(new ScoreCommand(options, outFormat, std::move(read->document)));
  // The host sees the document through this raw pointer, valid while the command lives; the
  // destructor clears it.
  SetCurrentDocument(command->document_.get());
  return command;
}

ScoreCommand::~ScoreCommand() {
  SetHostCallTrace(false);
  SetCurrentDocument(nullptr);
}

void ScoreCommand::StartCalls() {
  // Clearing the trace and the count first means each bracket reports only its own calls.
  ClearHostCallTrace();
  ResetHostCallCount();
  SetHostCallTrace(options_.trace);
}

void ScoreCommand::EndCalls(std::ostream& log) {
  // Tracing is turned off before printing, so any host calls made while printing are not added.
  SetHostCallTrace(false);
  if (options_.trace) PrintHostCalls(log);
}

Status ScoreCommand::WriteOut(std::ostream& log) const {
  if (options_.out.empty()) return {};
  // out_format_ is set whenever --out is given, because Open refuses a name without a format. The
  // write has no source to write back and uses a default notation.
  const Result<ScoreWarnings> written =
      out_format_->write(nullptr, *document_, options_.out, TempoNotation{});
  if (!written) return written.failure();
  PrintWarnings(log, *written);
  log << "Score written to " << options_.out << "\n";
  return {};
}

}  // namespace fxhost::cli
