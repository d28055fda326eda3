// What fxhost's commands that call the plug-in's bindings on a score file
// (record, frame) share: the score file opened as the host's document, the
// trace of the host calls the plug-in makes, and the document written out.
#ifndef FXHOST_CLI_COMMANDS_SCORE_COMMAND_H
#define FXHOST_CLI_COMMANDS_SCORE_COMMAND_H

#include <iosfwd>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "fxhost/base/result.h"
#include "fxhost/cli/modules/plugin_module.h"
#include "fxhost/document/score_document.h"
#include "fxhost/formats/score_formats.h"

namespace fxhost::cli {

struct ScoreCommandOptions {
  std::string score;
  std::string out;
  bool inPlace = false;
  bool trace = false;
};

// --score (required), --out, --in-place, --trace.
void AddScoreCommandOptions(CLI::App& command, ScoreCommandOptions& options);

// A plug-in binding by name, as the host finds it in the module.
template <typename Function>
Result<Function> Binding(const PluginModule& module, const char* name) {
  if (void* address = module.Symbol(name)) return reinterpret_cast<Function>(address);
  return Fail("plug-in " + module.path() + " does not export " + name);
}

// The score as the host's current document while the command runs.
class ScoreCommand {
 public:
  // Opens the score (JSON or MusicXML, by content) and makes it the current
  // document; refuses an --out that is the score file itself without
  // --in-place, or whose format does not keep the whole document.
  static Result<std::unique_ptr<ScoreCommand>> Open(const ScoreCommandOptions& options);
  ~ScoreCommand();
  ScoreCommand(const ScoreCommand&) = delete;
  ScoreCommand& operator=(const ScoreCommand&) = delete;

  Document& document() { return *document_; }
  // Starts keeping the host calls when --trace asks for them (the count of
  // calls is kept either way).
  void StartCalls();
  // Stops, and prints the calls under a heading when --trace asked for them.
  void EndCalls(std::ostream& log);
  // Writes the document to --out when given; says so on log.
  Status WriteOut(std::ostream& log) const;

 private:
  ScoreCommand(const ScoreCommandOptions& options, const ScoreFormat* outFormat,
               std::unique_ptr<Document> document)
      : options_(options), out_format_(outFormat), document_(std::move(document)) {}

  ScoreCommandOptions options_;
  const ScoreFormat* out_format_;  // null without --out
  std::unique_ptr<Document> document_;
};

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_SCORE_COMMAND_H
