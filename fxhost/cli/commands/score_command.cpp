#include "fxhost/cli/commands/score_command.h"

#include <filesystem>
#include <ostream>

#include "fxhost/cli/options/file_options.h"
#include "fxhost/formats/json/score_file.h"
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
  std::error_code ec;
  if (!options.out.empty() && !options.inPlace &&
      std::filesystem::equivalent(options.out, options.score, ec)) {
    return Fail("--out " + options.out + " is the score file itself; add --in-place to overwrite it");
  }
  if (!options.out.empty()) {
    const Result<ScoreFormat> format = OutputFormatOf(options.out);
    if (!format) return format.failure();
    // MusicXML carries a score's tempo, not the host's other records.
    if (*format != ScoreFormat::kJson) {
      return Fail("--out " + options.out + ": records and entries are kept in fxhost's JSON score files; " +
                  "name the output .json");
    }
  }
  Result<LoadedScore> read = LoadScoreFile(options.score);
  if (!read) return read.failure();
  std::unique_ptr<ScoreCommand> command(new ScoreCommand(options, std::move(read->document)));
  SetCurrentDocument(command->document_.get());
  return command;
}

ScoreCommand::~ScoreCommand() {
  SetHostCallTrace(false);
  SetCurrentDocument(nullptr);
}

void ScoreCommand::StartCalls() {
  ClearHostCallTrace();
  ResetHostCallCount();
  SetHostCallTrace(options_.trace);
}

void ScoreCommand::EndCalls(std::ostream& log) {
  SetHostCallTrace(false);
  if (!options_.trace) return;
  log << "\nHost calls (" << HostCallTrace().size() << "):\n";
  for (const std::string& line : HostCallTrace()) log << "  " << line << "\n";
}

Status ScoreCommand::WriteOut(std::ostream& log) const {
  if (options_.out.empty()) return {};
  if (Status written = WriteScoreFile(*document_, options_.out); !written) return written;
  log << "Score written to " << options_.out << "\n";
  return {};
}

}  // namespace fxhost::cli
