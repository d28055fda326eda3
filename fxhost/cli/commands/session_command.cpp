/*
 * Runs a session file line by line through one RunContext, so the open score and its undo history
 * carry from each line to the next. The file is read under a size cap, '#' comments are cut off
 * and blank lines skipped. A bare "undo" or "redo" goes to Step, and every other line is parsed as
 * the options of a run and handed to context.Run. The result is the largest exit status any line
 * gave, and a failing line never stops the lines after it.
 */
#include "fxhost/cli/commands/session_command.h"

#include <algorithm>
#include <sstream>

#include "fxhost/base/file_io.h"
#include "fxhost/cli/commands/command_output.h"
#include "fxhost/cli/options/file_options.h"

namespace fxhost::cli {

namespace {

// An "undo" or "redo" line: the score goes back to before the last run that
// changed it, or forward again, as the page's buttons do.
int Step(RunContext& context, const std::string& word, const std::string& place, std::ostream& out,
         std::ostream& err) {
  if (!context.Score().document)
    return Refuse(err, kExitUsage, place + ": no score is open yet, nothing to " + word);
  // The tempo records are listed before the step so that, once the score has moved, the two lists
  // can be compared to count what was removed and written.
  const std::vector<TempoRow> before = ListTempoRecords(*context.Score().document);
  // The ternary calls only one of the two: Undo for "undo", Redo otherwise.
  if (!(word == "undo" ? context.Undo() : context.Redo()))
    return Refuse(err, kExitUsage, place + ": no run to " + word);
  const TempoChange change = CompareTempoRecords(before, ListTempoRecords(*context.Score().document));
  out << (word == "undo" ? "Undid" : "Redid") << " the last run: removed " << change.removed.size()
      << ", wrote " << change.written.size() << " tempo records\n";
  return kExitSuccess;
}

}  // namespace

void AddSessionOptions(CLI::App& command, std::string& file) {
  command.add_option("file", file, "Session file; '#' starts a comment")->required()->check(FileName());
}

int RunSession(RunContext& context, const std::string& path, std::ostream& out, std::ostream& err) {
  context.SetSessionFile(path);
  Result<std::string> text = ReadFileCapped(path, kMaxScriptBytes, "a session file");
  if (!text) return RefuseUsage(err, text.error());
  std::istringstream lines(std::move(text).value());
  int worst = kExitSuccess;
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    // A line holding only whitespace or a comment is skipped, but number still advances, so
    // reported numbers stay the file's own line numbers.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::istringstream words(line);
    std::string word, more;
    words >> word >> more;
    // "undo" followed by another word is not a step; it falls through to the option parser like
    // any other line.
    if ((word == "undo" || word == "redo") && more.empty()) {
      out << "== " << path << ":" << number << ": " << line << "\n";
      worst = std::max(worst, Step(context, word, path + ":" + std::to_string(number), out, err));
      continue;
    }
    // A fresh parser and options for each line keep options from an earlier line from leaking into
    // this one.
    CLI::App lineApp{"session line"};
    RunOptions lineOptions;
    AddRunOptions(lineApp, lineOptions);
    try {
      lineApp.parse(line, false);
    } catch (const CLI::ParseError& e) {
      err << "fxhost: " << path << ":" << number << ": " << e.what() << "\n";
      // A line that does not parse is reported with its place and skipped, raising the result to
      // at least kExitUsage.
      worst = std::max(worst, kExitUsage);
      continue;
    }
    out << "== " << path << ":" << number << ": " << line << "\n";
    context.SetPlace(path + ":" + std::to_string(number));
    worst = std::max(worst, context.Run(lineOptions));
  }
  return worst;
}

}  // namespace fxhost::cli
