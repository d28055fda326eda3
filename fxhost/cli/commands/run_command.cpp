/*
 * Drives one invocation of the plug-in's menu command on an open score and reports what it did.
 * RunContext keeps the open score, with its measure numbers and beat lengths, across calls,
 * together with an undo history and the write choices in force. Run opens or reuses the score,
 * selects a region, checks output files and --part, chooses who answers the dialogs, invokes the
 * plug-in under a DialogRun, prints the tempo records it changed, writes pictures, and hands the
 * score and MIDI outputs to Conclude. A dry run restores the document from the copy taken before
 * the invocation. A real run that changed tempo records pushes that copy onto the history, which
 * Step walks with undo and redo.
 */
#include "fxhost/cli/commands/run_command.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iostream>

#include "dialog/accelrit_controls.h"
#include "fxhost/base/file_io.h"
#include "fxhost/base/terminal_text.h"
#include "fxhost/cli/commands/command_output.h"
#include "fxhost/cli/commands/run_notation.h"
#include "fxhost/cli/commands/run_outputs.h"
#include "fxhost/cli/commands/score_loading.h"
#include "fxhost/cli/options/file_options.h"
#include "fxhost/cli/options/measure_beats.h"
#include "fxhost/cli/options/part_option.h"
#include "fxhost/cli/options/selection_option.h"
#include "fxhost/cli/options/tempo_option.h"
#include "fxhost/cli/options/window_options.h"
#include "fxhost/cli/views/score_report.h"
#include "fxhost/cli/views/tempo_listing.h"
#include "fxhost/cli/views/tempo_plot.h"
#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/dialog_user.h"
#include "fxhost/dialogs/terminal_user.h"
#include "fxhost/dialogs/window_system.h"
#include "fxhost/formats/json/score_file.h"
#include "fxhost/formats/score_formats.h"
#include "fxhost/host/host_state.h"

namespace fxhost::cli {

namespace {

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Joins the words of the style's answers with '/', in the order MessageBoxAnswers gives them.
std::string ButtonsText(unsigned short style) {
  std::string text;
  for (short answer : MessageBoxAnswers(style)) {
    if (!text.empty()) text += '/';
    text += AnswerWord(answer);
  }
  return text;
}

// Names only the two buttons that close the dialog; any other result prints no " with" part.
const char* CommandName(short id) {
  switch (id) {
    case QKTM_ID_OK: return "OK";
    case QKTM_ID_CANCEL: return "Cancel";
    default: return nullptr;
  }
}

void PrintDialogRun(std::ostream& log, const DialogRunReport& report) {
  for (const MessageBoxReport& box : report.messageBoxes) {
    char style[8];
    std::snprintf(style, sizeof style, "0x%X", static_cast<unsigned>(box.style));
    log << "Message box [" << ButtonsText(box.style) << ", style " << style << "] \"" << box.text << "\" -> "
        << AnswerWord(box.answer) << (box.source == AnswerSource::kHost ? " (answered by the host)" : "")
        << "\n";
  }
  // Dialogs that never ran are skipped. A host cancel prints no button name even when the result
  // is one.
  for (const DialogReport& d : report.dialogs) {
    if (!d.ran) continue;
    const char* command = CommandName(d.result);
    log << "Dialog \"" << d.title << "\" " << (d.cancelledByHost ? "cancelled by the host" : "closed")
        << (command && !d.cancelledByHost ? std::string(" with ") + command : std::string())
        << ", window at left " << d.frame.left << ", top " << d.frame.top << "\n";
  }
  if (!report.error.empty()) log << "Dialog session failed: " << report.error << "\n";
}

void PrintChange(std::ostream& log, const TempoChange& change, const MeasureNumbers& numbers) {
  log << "Removed " << Plural(change.removed.size(), "tempo record", "tempo records") << ", wrote "
      << Plural(change.written.size(), "tempo record", "tempo records") << ".\n";
  // At most eight removed rows are listed: 11 removed records print eight lines and "... and 3
  // more".
  constexpr std::size_t kRemovedListed = 8;
  for (std::size_t i = 0; i < change.removed.size() && i < kRemovedListed; ++i) {
    const TempoRow& r = change.removed[i];
    // The q= figure is the record's tempo in beats per minute counted in undotted quarters,
    // rounded.
    log << "  removed: measure " << numbers.Label(r.measure) << " at " << r.position << " EDU, real tempo "
        << r.tempo << " (q=" << std::lround(BeatsPerMinute(r.tempo, BeatLength(kBeatQuarter, false)))
        << ")\n";
  }
  if (change.removed.size() > kRemovedListed) {
    log << "  removed: ... and " << change.removed.size() - kRemovedListed << " more\n";
  }
}

// What a run that ends without doing its work says of the files it was asked for.
std::string NotWritten(const RunOptions& options) {
  // Names --out and --midi, when given, joined by " nor ". With a.json and b.mid it gives ";
  // nothing was written to a.json nor b.mid"; with neither, or with --dry-run, it gives an empty
  // string.
  std::string files;
  for (const std::string* path : {&options.out, &options.midi}) {
    if (!path->empty()) files += (files.empty() ? "" : " nor ") + *path;
  }
  return files.empty() || options.dryRun ? std::string() : "; nothing was written to " + files;
}

// The last dialog that ran, or nullptr when none did.
const DialogReport* LastDialog(const DialogRunReport& report) {
  const DialogReport* last = nullptr;
  for (const DialogReport& d : report.dialogs) {
    if (d.ran) last = &d;
  }
  return last;
}

// Why the dialog did not take the input, as far as the host can tell: the
// plug-in's own message (a box with only OK, shown while the dialog stayed
// open), or after a last OK a tempo out of range, for which the plug-in gives
// no message and only moves the focus back to the field.
std::string RefusalReason(const DialogRunReport& report, const DialogReport* dialog, bool endedWithOk) {
  // Searches newest first for a box the plug-in raised itself with a single answer, which is taken
  // as its own error message.
  for (auto box = report.messageBoxes.rbegin(); box != report.messageBoxes.rend(); ++box) {
    if (box->source != AnswerSource::kHost && MessageBoxAnswers(box->style).size() == 1) {
      return "the plug-in said \"" + box->text + "\"";
    }
  }
  // A tempo range error is assumed only after a final OK with the focus on a tempo field;
  // otherwise the session's error text is returned, which may be empty.
  if (endedWithOk && dialog != nullptr &&
      (dialog->focus == QKTM_ID_START_TEMPO || dialog->focus == QKTM_ID_STOP_TEMPO)) {
    return std::string("the plug-in moved the focus back to the ") +
           (dialog->focus == QKTM_ID_START_TEMPO ? "start" : "stop") + " tempo (field " +
           std::to_string(dialog->focus) + "), whose count must run from " + std::to_string(QKTM_TEMPO_MIN) +
           " to " + std::to_string(QKTM_TEMPO_MAX) + " beats per minute";
  }
  return report.error;
}

std::string FailedDialogRunMessage(const DialogRunReport& report, const DialogReport* dialog,
                                   bool fromOptions, bool terminal, bool endedWithOk,
                                   const TempoChange& change) {
  std::string what;
  // An invalid action in a script the user wrote is reported as it stands; one from a script built
  // from options falls to the general refusal below.
  if (report.outcome == DialogOutcome::kInvalidAction && !fromOptions) {
    what = report.error + "; the dialog was cancelled";
  } else if (terminal && report.outcome == DialogOutcome::kScriptEnded) {
    what = "the input ended (Ctrl-D) while the dialog was open, which cancels it";
  } else {
    what = "the dialog did not accept the input (" + RefusalReason(report, dialog, endedWithOk) +
           "); it was cancelled";
  }
  const std::size_t removed = change.removed.size();
  // Remove acts before the dialog closes, so a failed run may already have removed records; the
  // message says they stay removed.
  if (removed > 0) {
    return what + "; Remove had already removed " + Plural(removed, "tempo record", "tempo records") +
           (removed == 1 ? ", which stays removed" : ", which stay removed");
  }
  return what + "; the tempo was left as it was";
}

// The dialog as the user last saw it, for --dialog-picture.
Status WriteDialogPicture(std::ostream& log, const std::string& path, const DialogRunReport& report) {
  // A missing dialog or an empty picture is not an error: the run goes on, and only the log says
  // no picture was written.
  const DialogReport* dialog = LastDialog(report);
  if (dialog == nullptr || dialog->picture.empty()) {
    log << "No dialog was shown, so no dialog picture was written to " << path << "\n";
    return {};
  }
  if (Status written = WriteFileReplacing(path, dialog->picture); !written) return written;
  log << "Dialog picture written to " << path << "\n";
  return {};
}

// What the user asked of the run: the options, and where they leave it
// open, the dialog's controls as it closed with OK.
RunRequest RequestOf(const RunOptions& options, const OptionScript& fromOptions,
                     const DialogRunReport& report) {
  // Starts from --after, the start tempo parsed from options, and whether --notation is anything
  // but hidden. A dialog closed with OK replaces these with its final controls.
  RunRequest request{options.after, fromOptions.start, options.notation != "hidden"};
  const DialogReport* dialog = LastDialog(report);
  if (dialog != nullptr && dialog->result == QKTM_ID_OK) TakeDialogChoices(dialog->controls, request);
  return request;
}

// The beat unit in which tables and plots count beats per minute: the start
// tempo's, else the quarter.
TempoMark ShownUnit(const RunOptions& options, const OptionScript& fromOptions,
                    const DialogRunReport& report) {
  // Uses the same request as the outputs, so tables and plots count in the start tempo's beat
  // unit; without a start it uses a default TempoMark.
  const std::optional<TempoMark> start = RequestOf(options, fromOptions, report).start;
  return start ? *start : TempoMark{};
}

// A user the run does not own, asked through the plan like one it does.
class BorrowedUser : public DialogUser {
 public:
  // Holds only a reference: the plan's unique_ptr deletes this wrapper, never the dialog_user_ it
  // forwards to, which must outlive the run.
  explicit BorrowedUser(DialogUser& user) : user_(user) {}
  std::optional<UserAction> NextAction(const UserView& view) override { return user_.NextAction(view); }
  bool Refused(const UserAction& action, const std::string& reason) override {
    return user_.Refused(action, reason);
  }
  std::vector<UserAction> Unused() const override { return user_.Unused(); }

 private:
  DialogUser& user_;
};

}  // namespace

// The window lives as long as the context, so every Invoke passes the same handle.
RunContext::RunContext(PluginHost& session, const WindowOverrides& window, std::ostream& out,
                       std::ostream& err)
    : session_(session), window_(window), out_(out), err_(err) {
  // The host's document window, which the plug-in gets as its dialogs' parent.
  document_window_ = std::make_unique<appkit::Window>(HostDialogFrame(1200, 800), u"Score");
}

// Clears the host's current document, so it never refers to the score this context owned.
RunContext::~RunContext() { SetCurrentDocument(nullptr); }

// Prefixes place_ when it is set, so the one-line error says where it arose.
int RunContext::Refuse(int status, const std::string& message) {
  return cli::Refuse(err_, status, (place_.empty() ? std::string() : place_ + ": ") + message);
}

// Opens the score and selects the region without invoking the plug-in; only those two steps decide
// the status.
int RunContext::Select(const RunOptions& options) {
  const Result<std::optional<EREGION>> region = OpenAndSelect(options);
  return region ? kExitSuccess : Refuse(kExitUsage, region.error());
}

int RunContext::Run(const RunOptions& options) {
  const Result<std::optional<EREGION>> region = OpenAndSelect(options);
  // Every check that can refuse for usage runs before the plug-in is invoked, so a bad option
  // never changes the score.
  if (!region) return Refuse(kExitUsage, region.error());
  const Result<const ScoreFormat*> outFormat = CheckOutputs(options);
  if (!outFormat) return Refuse(kExitUsage, outFormat.error());
  const Result<ScoreWriteChoices> choices = WriteChoices(options);
  if (!choices) return Refuse(kExitUsage, choices.error());
  const Result<OptionScript> fromOptions = ScriptFromOptions(options);
  if (!fromOptions) return Refuse(kExitUsage, fromOptions.error());
  const Result<DialogPlan> plan = ChooseUser(options, *fromOptions, region->has_value());
  if (!plan) return Refuse(kExitUsage, plan.error());

  const Invocation invocation = Invoke(*plan->user, *region, options);
  // With JSON output the log goes to err_, leaving out_ for the JSON alone.
  std::ostream& log = options.format == "json" ? err_ : out_;
  Show(log, options, *region, *fromOptions, invocation);
  // Drawn before a dry run puts the score back, so that it previews the run.
  const std::string plot =
      options.plot.empty() ? std::string() : PlotOf(options, *region, *fromOptions, invocation);
  if (options.dryRun) {
    // The report stands; the score goes back to what it was.
    *score_.document = invocation.before;
    log << "Dry run: the score was left as it was; the tables above show what the run would make of it\n";
  } else if (!invocation.change.removed.empty() || !invocation.change.written.empty()) {
    // The history keeps the document as it was before the invocation, together with the write
    // choices in force before Conclude replaces them, so an undo restores both.
    history_.Record(WrittenState{invocation.before, written_choices_});
  }
  if (options.trace) PrintHostCalls(log);
  // A failed picture write refuses before Conclude, so no score or MIDI file is written.
  const Status pictures = WritePictures(log, options, plot, invocation);
  if (!pictures) return Refuse(kExitUsage, pictures.error());
  return Conclude(log, options, region->has_value(), *fromOptions, *plan, invocation, *outFormat, *choices);
}

Result<std::optional<EREGION>> RunContext::OpenAndSelect(const RunOptions& options) {
  if (const Status opened = Open(options); !opened) return opened.failure();
  return SelectRegion(options);
}

Status RunContext::Open(const RunOptions& options) {
  // Without --score an already open score is reused along with its history; a score or the demo is
  // loaded only when --score is given or nothing is open.
  if (options.score.empty() && score_.document) return {};
  Result<LoadedScore> read = LoadScoreOrDemo(options.score);
  if (!read) return Fail(read.error() + "; fix the file or leave out --score for the demo");
  PrintWarnings(err_, read->warnings);
  // A failed read or window check returns before any part of score_ is replaced, so the previous
  // score stays open.
  const Status window = ApplyWindowOptions(window_, read->document->Display());
  if (!window) return Fail((options.score.empty() ? std::string() : options.score + ": ") + window.error());
  score_.document = std::move(read->document);
  // A newly opened score starts with an empty history and default write choices.
  history_.Clear();
  written_choices_ = ScoreWriteChoices{};
  score_.path = options.score;
  score_.name = ScoreName(options.score);
  score_.source = std::move(read->source);
  score_.numbers = MeasureNumbers(std::move(read->measureNumbers));
  score_.beatLengths = CountingBeats(*score_.document, read->beatLengths);
  // The document is made current only after score_ owns it.
  SetCurrentDocument(score_.document.get());
  return {};
}

void RunContext::CloseScore() {
  // The host's pointer is cleared before the document it points to is destroyed.
  SetCurrentDocument(nullptr);
  score_ = OpenScore{};
  history_.Clear();
  written_choices_ = ScoreWriteChoices{};
}

Result<std::optional<EREGION>> RunContext::SelectRegion(const RunOptions& options) {
  Document& score = *score_.document;
  // Without --select the whole score is selected: a score of 32 measures gives "#1-#32".
  const std::string text =
      options.select.empty() ? "#1-#" + std::to_string(score.MeasureCount()) : options.select;
  Result<std::optional<EREGION>> region = ParseSelection(text, score, score_.numbers, score_.beatLengths);
  if (!region) return Fail("--select " + text + ": " + region.error());
  // ParseSelection may yield no region; the selection is then cleared and the plug-in runs without
  // one.
  if (*region) {
    score.Select(**region);
  } else {
    score.ClearSelection();
  }
  return region;
}

Result<const ScoreFormat*> RunContext::CheckOutputs(const RunOptions& options) const {
  // OutReplacesScore decides, with --in-place, whether --out may name the score file.
  const Result<bool> replacesScore = OutReplacesScore(options.out, score_.path, options.inPlace);
  if (!replacesScore) return replacesScore.failure();
  std::vector<NamedFile> inputs{{"--dialog-file", options.dialogFile}, {"session", session_file_}};
  std::vector<NamedFile> outputs{
      {"--plot", options.plot}, {"--midi", options.midi}, {"--dialog-picture", options.dialogPicture}};
  // With --in-place --out is the score file, which no other output may then
  // name; else the score file is an input like the others.
  if (!*replacesScore) inputs.push_back({"--score", score_.path});
  outputs.push_back({"--out", options.out});
  if (Status files = CheckOutputFiles(inputs, outputs); !files) return files.failure();
  // Without --out the result is a null format rather than an error.
  if (options.out.empty()) return nullptr;
  const Result<const ScoreFormat*> format = OutputFormatOf(options.out);
  if (!format) return Fail("--out " + format.error());
  return *format;
}

Result<ScoreWriteChoices> RunContext::WriteChoices(const RunOptions& options) const {
  ScoreWriteChoices choices;
  // Without --part the default choices apply; with it, the score must come from a source that
  // lists parts.
  if (options.part.empty()) return choices;
  const std::vector<ScorePart> parts = score_.source ? score_.source->Parts() : std::vector<ScorePart>{};
  if (parts.empty()) {
    return Fail("--part " + TerminalText(options.part) + ": " + score_.name +
                " is not MusicXML and has no parts; --part chooses the MusicXML part that receives the "
                "tempo marks");
  }
  const Result<std::size_t> part = ChoosePart(parts, options.part);
  if (!part) return Fail("--part " + TerminalText(options.part) + ": " + part.error());
  choices.tempoPart = *part;
  return choices;
}

Result<RunContext::DialogPlan> RunContext::ChooseUser(const RunOptions& options,
                                                      const OptionScript& fromOptions, bool hasRegion) const {
  DialogPlan plan;
  // A user set on the context takes precedence over every option; it is wrapped so the plan can
  // own a pointer to it.
  if (dialog_user_ != nullptr) {
    plan.user = std::make_unique<BorrowedUser>(*dialog_user_);
    return plan;
  }
  // Sources are tried in this order: --dialog-file, --dialog, a script built from options, then
  // the terminal when stdin is one.
  std::string text, name;
  if (!options.dialogFile.empty()) {
    // The file is read with a cap of kMaxScriptBytes.
    Result<std::string> read = ReadFileCapped(options.dialogFile, kMaxScriptBytes, "a dialog script");
    if (!read) return Fail("--dialog-file " + read.error());
    text = std::move(read).value();
    name = options.dialogFile;
  } else if (!options.dialogScript.empty()) {
    text = options.dialogScript;
    name = "--dialog";
  } else if (!fromOptions.script.empty()) {
    text = fromOptions.script;
    name = "options";
    plan.fromOptions = true;
  } else if (hasRegion && isatty(STDIN_FILENO)) {
    plan.user = std::make_unique<TerminalUser>(std::cin, out_);
    plan.terminal = true;
    return plan;
  } else if (hasRegion) {
    return Fail(
        "nothing to do in the dialog: give --start and --stop, --remove or --dialog, "
        "or run fxhost at a terminal to work the dialog yourself");
  }
  // Without a region no dialog opens; an empty script stands by.
  Result<std::vector<UserAction>> actions = ParseScript(text, name);
  if (!actions) return actions.failure();
  // endsWithOk lets a refusal blame the tempo range only when the script's last step clicked OK.
  plan.endsWithOk = !actions->empty() && actions->back().kind == ActionKind::kClick &&
                    actions->back().control == QKTM_ID_OK;
  plan.user = std::make_unique<ScriptUser>(std::move(actions).value());
  return plan;
}

RunContext::Invocation RunContext::Invoke(DialogUser& user, const std::optional<EREGION>& region,
                                          const RunOptions& options) {
  Document& score = *score_.document;
  Invocation invocation;
  // A copy of the whole document, which a dry run uses to restore the score and the history keeps
  // for undo.
  invocation.before = score;
  const auto before = ListTempoRecords(score);
  // The refused records and the host-call trace are reset, so they describe this invocation only.
  ClearRefusedTempoRecords();
  ClearHostCallTrace();
  SetHostCallTrace(options.trace);
  invocation.menuStatus = session_.MenuStatus();
  // hostRegion lives through the call, so the plug-in gets a pointer to it, or nullptr when there
  // is no region.
  EREGION hostRegion = region.value_or(EREGION{});
  {
    // The DialogRun lives only for the plug-in call, and its report is copied before it ends.
    DialogRun dialogs(user, DialogRunOptions{.keepPictures = !options.dialogPicture.empty()});
    invocation.result = session_.Invoke(document_window_->Handle(), region ? &hostRegion : nullptr);
    invocation.report = dialogs.Report();
  }
  SetHostCallTrace(false);
  // The removed and written tempo records are found by comparing the record lists from before and
  // after the call.
  invocation.change = CompareTempoRecords(before, ListTempoRecords(score));
  return invocation;
}

void RunContext::Show(std::ostream& log, const RunOptions& options, const std::optional<EREGION>& region,
                      const OptionScript& fromOptions, const Invocation& invocation) const {
  const Document& score = *score_.document;
  log << "Invoked the plug-in on " << score_.name << ", "
      << (region ? "region " + DescribeRegion(*region, score_.numbers) : std::string("no region"))
      << " (menu entry " << (invocation.menuStatus ? "enabled" : "disabled") << "): result "
      << invocation.result << "\n";
  PrintDialogRun(log, invocation.report);
  PrintChange(log, invocation.change, score_.numbers);

  // JSON mode writes the whole score to out_; otherwise out_ gets the tempo table and, when there
  // is a region, the tempo curve.
  if (options.format == "json") {
    out_ << ScoreToJson(score);
  } else {
    out_ << "\nTempo records" << (region ? " around the region" : "")
         << " (> inside the region, + just written):\n";
    const TempoMark shown = ShownUnit(options, fromOptions, invocation.report);
    TableView view;
    view.numbers = score_.numbers;
    view.beatLengths = score_.beatLengths;
    view.beatUnit = shown.unit;
    view.dotted = shown.dotted;
    view.all = options.all;
    PrintTempoTable(out_, score, region, invocation.change.written, view);
    if (region) {
      out_ << "\n";
      PrintTempoCurve(out_, score, *region, view);
    }
  }
  log << "\n";
  PrintTiming(log, &invocation.before, score, region, score_.numbers);
  // Warnings go to err_ in both modes.
  PrintWarnings(err_, SharedPlaceWarnings(score, score_.numbers));
  std::vector<TempoPlace> written;
  // Only the measure and position of the written rows are needed to find the marks they shadow.
  for (const TempoRow& row : invocation.change.written) written.push_back({row.measure, row.position});
  PrintWarnings(err_, ShadowedMarkWarnings(score, written, score_.numbers));
  if (region) PrintWarnings(err_, PassTempoWarnings(score, *region, score_.numbers));
  PrintWarnings(err_, RefusedRecordWarnings(RefusedTempoRecords(), score_.numbers));
}

std::string RunContext::PlotOf(const RunOptions& options, const std::optional<EREGION>& region,
                               const OptionScript& fromOptions, const Invocation& invocation) const {
  const TempoMark shown = ShownUnit(options, fromOptions, invocation.report);
  PlotRequest plot;
  plot.region = region;
  plot.whole = options.plotWhole;
  plot.numbers = score_.numbers;
  // The last written row becomes the plot's closing record.
  if (!invocation.change.written.empty()) plot.closingRecord = invocation.change.written.back();
  plot.beatUnit = shown.unit;
  plot.dotted = shown.dotted;
  plot.title = "Tempo of " + score_.name +
               (region ? ", region " + DescribeRegion(*region, score_.numbers) : std::string());
  return TempoPlotSvg(*score_.document, plot);
}

Status RunContext::WritePictures(std::ostream& log, const RunOptions& options, const std::string& plot,
                                 const Invocation& invocation) const {
  if (!options.plot.empty()) {
    if (Status written = WriteFileReplacing(options.plot, plot); !written) return written;
    log << "Plot written to " << options.plot
        << (options.dryRun ? " (what the run would make of the tempo)" : "") << "\n";
  }
  // The dialog picture's status becomes the method's own.
  if (!options.dialogPicture.empty())
    return WriteDialogPicture(log, options.dialogPicture, invocation.report);
  return {};
}

int RunContext::Conclude(std::ostream& log, const RunOptions& options, bool hasRegion,
                         const OptionScript& fromOptions, const DialogPlan& plan,
                         const Invocation& invocation, const ScoreFormat* outFormat,
                         const ScoreWriteChoices& choices) {
  const DialogRunReport& report = invocation.report;
  const DialogReport* dialog = LastDialog(report);
  // An unfinished dialog session refuses. It is a usage error only for an invalid action in the
  // user's own script; any other outcome is a cancel.
  if (report.outcome != DialogOutcome::kCompleted) {
    const bool usage = report.outcome == DialogOutcome::kInvalidAction && !plan.fromOptions;
    return Refuse(usage ? kExitUsage : kExitCancelled,
                  FailedDialogRunMessage(report, dialog, plan.fromOptions, plan.terminal, plan.endsWithOk,
                                         invocation.change) +
                      NotWritten(options));
  }
  // Files are written only for a run that did what it set out to do; a run
  // that ends with exit status 1 writes none.
  if (!hasRegion) {
    return Refuse(kExitCancelled, "no region was selected, so the plug-in only explained how to select one" +
                                      NotWritten(options));
  }
  // Remove acts at once, before the dialog closes: a Cancel after it still
  // leaves the records removed, and that removal is what the run did.
  const bool cancelled = dialog != nullptr && dialog->result == QKTM_ID_CANCEL;
  const bool changed = !invocation.change.removed.empty() || !invocation.change.written.empty();
  if (cancelled && !changed) {
    // A Cancel with no --start, --stop or --after after --remove means Remove found nothing to
    // remove, and the message says so.
    const bool removalOnly =
        options.remove && !fromOptions.start && !fromOptions.stop && options.after.empty();
    return Refuse(kExitCancelled, std::string(removalOnly ? "Remove found no tempo records in the region"
                                                          : "the dialog was cancelled") +
                                      "; the tempo was left as it was" + NotWritten(options));
  }
  // A Cancel after Remove has changed records still counts as success and goes on to write the
  // outputs.
  if (cancelled) {
    log << "The dialog was cancelled after Remove had removed "
        << Plural(invocation.change.removed.size(), "tempo record", "tempo records")
        << "; they stay removed\n";
  }
  // The region's start, or measure 1 at position 0 when nothing is selected, anchors the notation
  // of the run's tempo records.
  const std::optional<EREGION>& region = score_.document->Selection();
  const TempoNotation::Record regionStart{region ? region->startMeasure : 1,
                                          region ? region->startPosition : 0, 0};
  const TempoNotation notation = NotationOfRun(invocation.change, ListTempoRecords(*score_.document),
                                               regionStart, RequestOf(options, fromOptions, report));
  ScoreWriteChoices written = choices;
  written.notation = notation;
  // A dry run put the score back, and a run that changed nothing leaves the
  // last one's notation in force.
  if (!options.dryRun && changed) written_choices_ = written;
  const RunOutputs outputs{options.out, outFormat, options.midi, options.dryRun, written};
  const Status outputsWritten = WriteRunOutputs(outputs, score_.source.get(), *score_.document, log, err_);
  if (!outputsWritten) return Refuse(kExitUsage, outputsWritten.error());
  return kExitSuccess;
}

bool RunContext::Step(bool undo) {
  if (!score_.document) return false;
  // The document is moved into the state the history works on and then moved back, so the open
  // score holds whatever the history returned, whether or not a step was made.
  WrittenState current{std::move(*score_.document), written_choices_};
  const bool stepped = undo ? history_.Undo(current) : history_.Redo(current);
  *score_.document = std::move(current.document);
  written_choices_ = current.choices;
  return stepped;
}

}  // namespace fxhost::cli
