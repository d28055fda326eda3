// One invocation of the plug-in as `fxhost run` (or one line of a session)
// asks for it: open the score, select the region, invoke, work the dialog,
// show and write what came of it.
#ifndef FXHOST_CLI_COMMANDS_RUN_COMMAND_H
#define FXHOST_CLI_COMMANDS_RUN_COMMAND_H

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fxhost/base/result.h"
#include "fxhost/cli/commands/exit_status.h"
#include "fxhost/cli/commands/run_history.h"
#include "fxhost/cli/modules/plugin_host.h"
#include "fxhost/cli/options/run_options.h"
#include "fxhost/cli/options/window_options.h"
#include "fxhost/cli/views/tempo_listing.h"
#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/dialog_user.h"
#include "fxhost/document/measure_numbers.h"
#include "fxhost/document/score_document.h"
#include "fxhost/formats/score_formats.h"
#include "platform/appkit_window.h"

namespace fxhost::cli {

// What lasts from one invocation to the next in one fxhost process.
struct OpenScore {
  std::unique_ptr<Document> document;
  std::string path;  // empty for the demo
  std::string name;  // for messages and titles
  // What its format needs to write the file back (null when nothing), and
  // how tables show its measures.
  std::shared_ptr<const ScoreSource> source;
  MeasureNumbers numbers;
  std::vector<std::int32_t> beatLengths;
};

class RunContext {
 public:
  RunContext(PluginHost& session, const WindowOverrides& window, std::ostream& out, std::ostream& err);
  ~RunContext();

  // Opens the score a run names (or the demo the first time), selects the
  // region, invokes the plug-in and reports. The result is the exit status;
  // errors have been written to err in one line.
  int Run(const RunOptions& options);
  // Only opens and selects (for info). The result is the exit status.
  int Select(const RunOptions& options);
  // The session file the runs come from, which no run may write.
  void SetSessionFile(std::string path) { session_file_ = std::move(path); }
  // Where the options of the next runs come from ("session.txt:3"), named in
  // front of their errors; empty for the command line.
  void SetPlace(std::string place) { place_ = std::move(place); }
  // A user who works every later run's dialog in place of a script or the
  // terminal (the worker's protocol user); null to choose again by the options.
  void SetDialogUser(DialogUser* user) { dialog_user_ = user; }
  // The score the runs work on (no document before the first is opened).
  const OpenScore& Score() const { return score_; }
  // What reports and plot titles call the open score, where that is not its
  // path (the worker's uploads, kept under names of the server's own).
  void NameScore(std::string name) { score_.name = std::move(name); }
  // Forgets the open score and its runs: the next run without --score opens
  // the demo score afresh instead of going on with the one open.
  void CloseScore();
  // Takes back the last run that changed the score (puts back the last one
  // taken back), since the score was opened; false when there is none.
  bool Undo() { return Step(true); }
  bool Redo() { return Step(false); }
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  // How the last run that changed the score wrote it (its part, how its
  // records are notated), for writing the score again later as that run
  // would have.
  const ScoreWriteChoices& WrittenChoices() const { return written_choices_; }

 private:
  // Who works the dialog: a script (given, or made from the options), or the
  // person at the terminal.
  struct DialogPlan {
    std::unique_ptr<DialogUser> user;
    bool fromOptions = false;
    bool terminal = false;    // the person at the terminal works the dialog
    bool endsWithOk = false;  // a script whose last action presses OK
  };
  // What one call of the plug-in's invoke entry point did.
  struct Invocation {
    int menuStatus = 0;
    short result = 0;
    DialogRunReport report;
    Document before;  // the score before the call: for the timing, and what a dry run goes back to
    TempoChange change;
  };

  // Writes "fxhost: <message>" to err and gives the exit status back.
  int Refuse(int status, const std::string& message);
  // Opens the score the options name (or the demo when none is open yet) and
  // selects their region (every measure when they name none).
  Result<std::optional<EREGION>> OpenAndSelect(const RunOptions& options);
  Status Open(const RunOptions& options);
  Result<std::optional<EREGION>> SelectRegion(const RunOptions& options);
  // The output files may not overwrite the score file (--out only with
  // --in-place), and --out must name a format: the result is that format,
  // or null without --out.
  Result<const ScoreFormat*> CheckOutputs(const RunOptions& options) const;
  Result<DialogPlan> ChooseUser(const RunOptions& options, const OptionScript& fromOptions,
                                bool hasRegion) const;
  Invocation Invoke(DialogUser& user, const std::optional<EREGION>& region, const RunOptions& options);
  // What the invocation did, the tempo it left, the playing time and the
  // warnings, to log (and the score document to out for --format json).
  void Show(std::ostream& log, const RunOptions& options, const std::optional<EREGION>& region,
            const OptionScript& fromOptions, const Invocation& invocation) const;
  // The tempo plot of the score as the run left it.
  std::string PlotOf(const RunOptions& options, const std::optional<EREGION>& region,
                     const OptionScript& fromOptions, const Invocation& invocation) const;
  // --plot (drawn already) and --dialog-picture.
  Status WritePictures(std::ostream& log, const RunOptions& options, const std::string& plot,
                       const Invocation& invocation) const;
  // The exit status the session earns; writes the outputs when the run did its work.
  int Conclude(std::ostream& log, const RunOptions& options, bool hasRegion, const OptionScript& fromOptions,
               const DialogPlan& plan, const Invocation& invocation, const ScoreFormat* outFormat,
               const ScoreWriteChoices& choices);
  // What --part asks of the written score, checked against the open score.
  Result<ScoreWriteChoices> WriteChoices(const RunOptions& options) const;

  PluginHost& session_;
  WindowOverrides window_;
  std::ostream& out_;
  std::ostream& err_;
  OpenScore score_;
  // The choices the score's records were last written with; undo and redo
  // take them back with the document.
  ScoreWriteChoices written_choices_;
  std::unique_ptr<appkit::Window> document_window_;  // the dialogs' parent
  std::string session_file_;
  std::string place_;
  DialogUser* dialog_user_ = nullptr;
  struct WrittenState {
    Document document;
    ScoreWriteChoices choices;
  };
  bool Step(bool undo);
  RunHistory<WrittenState> history_;
};

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_RUN_COMMAND_H
