/*
 * Carries out one `fxhost run`. RunContext keeps the open score between calls, so a run without
 * --score works on the score the previous run left. Run opens the score and selects the region,
 * checks the output paths, and picks who works the dialog. It then invokes the plug-in, having
 * first copied the tempo records and the document, and reports the change, tables, timing, plot
 * and dialog picture. Only after a completed session does it write --out and --midi, and it
 * chooses the exit status last.
 */
#include "fxhost/cli/run_command.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "fxhost/cli/demo_score.h"
#include "fxhost/cli/run_outputs.h"
#include "fxhost/cli/score_report.h"
#include "fxhost/cli/selection_spec.h"
#include "fxhost/cli/show_command.h"
#include "fxhost/cli/tempo_listing.h"
#include "fxhost/cli/tempo_plot.h"
#include "fxhost/cli/tempo_spec.h"
#include "fxhost/cli/window_options.h"
#include "fxhost/dialog_session.h"
#include "fxhost/dialog_user.h"
#include "fxhost/host_state.h"
#include "fxhost/score_file.h"
#include "fxhost/score_formats.h"
#include "fxhost/terminal_user.h"
#include "fxhost/window_system.h"

namespace fxhost::cli {

namespace {

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string ReadFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  *ok = static_cast<bool>(in) || in.eof();
  return text.str();
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // equivalent does not find a path that does not exist yet to be the same file, so a new --out
  // never matches the score.
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string ButtonsText(unsigned short style) {
  std::string text;
  for (short answer : MessageBoxAnswers(style)) text += (text.empty() ? "" : "/") + AnswerWord(answer);
  return text;
}

// Only results 1 and 2 have names here; PrintSession prints no button for any other result.
const char* CommandName(short id) {
  switch (id) {
    case 1: return "OK";
    case 2: return "Cancel";
    default: return nullptr;
  }
}

void PrintSession(std::ostream& log, const SessionReport& report) {
  for (const MessageBoxReport& box : report.messageBoxes) {
    char style[8];
    std::snprintf(style, sizeof style, "0x%X", static_cast<unsigned>(box.style));
    log << "Message box [" << ButtonsText(box.style) << ", style " << style << "] \"" << box.text << "\" -> "
        << AnswerWord(box.answer) << (box.source == AnswerSource::kHost ? " (answered by the host)" : "")
        << "\n";
  }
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
  // Only the first eight removals are listed; the rest get one summary line.
  constexpr std::size_t kRemovedListed = 8;
  for (std::size_t i = 0; i < change.removed.size() && i < kRemovedListed; ++i) {
    const TempoRow& r = change.removed[i];
    // The removed tempo is also shown as a count for unit 2 (q among the tempo letters), rounded
    // half up by adding 0.5 before truncation.
    log << "  removed: measure " << numbers.Label(r.measure) << " at " << r.position << " EDU, real tempo "
        << r.tempo << " (q=" << static_cast<int>(BeatsPerMinute(r.tempo, BeatLength(2, false)) + 0.5)
        << ")\n";
  }
  if (change.removed.size() > kRemovedListed) {
    log << "  removed: ... and " << change.removed.size() - kRemovedListed << " more\n";
  }
}

const DialogReport* LastDialog(const SessionReport& report) {
  const DialogReport* last = nullptr;
  for (const DialogReport& d : report.dialogs) {
    // The last dialog that ran wins, so a session with two dialogs reports on the second; the
    // result is null when none ran.
    if (d.ran) last = &d;
  }
  return last;
}

std::string FailedSessionMessage(const SessionReport& report, const DialogReport* dialog, bool fromOptions) {
  // An invalid action in the user's own script keeps the session's own error text. Scripts built
  // from options get the explanation below instead.
  if (report.outcome == SessionOutcome::kInvalidAction && !fromOptions) {
    return report.error + "; the dialog was cancelled and nothing was saved";
  }
  // A tempo out of range gets no message from the plug-in, only the focus:
  // after the options' OK, that is what the focus on a tempo field means.
  std::string why = report.error;
  // The dialog leaves focus 10 on the start tempo and 19 on the stop tempo. This reading applies
  // only when no message box appeared, since a box would give the reason itself.
  if (fromOptions && dialog != nullptr && report.messageBoxes.empty() &&
      (dialog->focus == 10 || dialog->focus == 19)) {
    why = std::string("the dialog kept the focus on the ") + (dialog->focus == 10 ? "start" : "stop") +
          " tempo: counts run from 20 to 600 beats per minute";
  }
  return "the dialog did not accept the input (" + why + "); it was cancelled and nothing was saved";
}

}  // namespace

bool RunContext::ChooseUser(const RunOptions& options, const OptionScript& fromOptions, bool hasRegion,
                            DialogPlan* plan) {
  std::string text, name;
  // Script sources are tried in a fixed order: --dialog-file, then --dialog text, then the script
  // built from --start, --stop, --after and --remove. Only that last source marks the plan
  // fromOptions.
  if (!options.dialogFile.empty()) {
    bool ok = false;
    text = ReadFile(options.dialogFile, &ok);
    name = options.dialogFile;
    if (!ok) {
      Fail(kExitUsage, "cannot read dialog script " + options.dialogFile);
      return false;
    }
  } else if (!options.dialogScript.empty()) {
    text = options.dialogScript;
    name = "--dialog";
  } else if (!fromOptions.script.empty()) {
    text = fromOptions.script;
    name = "options";
    plan->fromOptions = true;
  } else if (hasRegion && isatty(STDIN_FILENO)) {
    plan->user = std::make_unique<TerminalUser>(std::cin, out_);
    return true;
  } else if (hasRegion) {
    Fail(kExitUsage,
         "nothing to do in the dialog: give --start and --stop, --remove or --dialog, "
         "or run fxhost at a terminal to work the dialog yourself");
    return false;
  }
  // Without a region no dialog opens; an empty script stands by.
  ActionParseResult parsed = ParseScript(text, name);
  // A script that does not parse is a usage error found before the plug-in is invoked, so a bad
  // script never runs partway.
  if (!parsed.error.empty()) {
    Fail(kExitUsage, parsed.error);
    return false;
  }
  plan->user = std::make_unique<ScriptUser>(std::move(parsed.actions));
  return true;
}

RunContext::RunContext(HostSession& session, const WindowOverrides& window, std::ostream& out,
                       std::ostream& err)
    : session_(session), window_(window), out_(out), err_(err) {
  // The host's document window, which the plug-in gets as its dialogs' parent.
  document_window_ = std::make_unique<appkit::Window>(HostDialogFrame(1200, 800), u"Score");
}

// The current document is cleared here, before score_ and its document are destroyed, so nothing
// global is left pointing at a freed score.
RunContext::~RunContext() { SetCurrentDocument(nullptr); }

int RunContext::Fail(int status, const std::string& message) {
  err_ << "fxhost: " << message << "\n";
  return status;
}

bool RunContext::Open(const RunOptions& options) {
  // Without --score an open score is kept, earlier tempo changes and all, so successive runs build
  // on each other.
  if (options.score.empty() && score_.document) return true;
  Result<LoadedScore> read = LoadScoreOrDemo(options.score);
  if (!read) {
    Fail(kExitUsage, read.error() + "; fix the file or leave out --score for the demo");
    return false;
  }
  PrintWarnings(err_, read->warnings);
  std::string error;
  // The window settings are applied before score_ is replaced, so a failure here leaves the
  // previous score open and current.
  if (!ApplyWindowOptions(window_.screens, window_.menuBar, read->document->Display(), &error)) {
    Fail(kExitUsage, (options.score.empty() ? std::string() : options.score + ": ") + error);
    return false;
  }
  score_.document = std::move(read->document);
  score_.path = options.score;
  score_.name = options.score.empty() ? "the demo score" : options.score;
  score_.musicxml = std::move(read->musicxml);
  score_.numbers = MeasureNumbers(std::move(read->measureNumbers));
  score_.beatLengths = std::move(read->beatLengths);
  SetCurrentDocument(score_.document.get());
  return true;
}

bool RunContext::SelectRegion(const RunOptions& options, std::optional<EREGION>* region) {
  const Document& score = *score_.document;
  // An empty --select means every measure, written as #1-#N so printed measure numbers play no
  // part: a score of 32 measures gives #1-#32.
  const std::string text =
      options.select.empty() ? "#1-#" + std::to_string(score.MeasureCount()) : options.select;
  const SelectionParse parsed = ParseSelection(text, score, score_.numbers);
  if (!parsed.ok) {
    Fail(kExitUsage, "--select " + text + ": " + parsed.error);
    return false;
  }
  *region = parsed.region;
  // The document's own selection follows the parse and is cleared for none, so it matches what Run
  // passes to the plug-in.
  if (parsed.region) {
    score_.document->Select(*parsed.region);
  } else {
    score_.document->ClearSelection();
  }
  return true;
}

int RunContext::Select(const RunOptions& options) {
  std::optional<EREGION> region;
  if (!Open(options) || !SelectRegion(options, &region)) return kExitUsage;
  return kExitSuccess;
}

int RunContext::Run(const RunOptions& options) {
  if (!Open(options)) return kExitUsage;
  std::optional<EREGION> region;
  if (!SelectRegion(options, &region)) return kExitUsage;
  Document& score = *score_.document;

  // Overwriting the score through --out needs --in-place; SameFile compares the files themselves,
  // so another spelling of the score's path is caught too.
  if (!options.out.empty() && !score_.path.empty() && SameFile(options.out, score_.path) &&
      !options.inPlace) {
    return Fail(kExitUsage,
                "--out " + options.out + " is the score file itself; add --in-place to overwrite it");
  }
  // --midi may never name the score file, whether or not --in-place is given.
  if (!options.midi.empty() && !score_.path.empty() && SameFile(options.midi, score_.path)) {
    return Fail(kExitUsage, "--midi " + options.midi + " is the score file itself");
  }
  // An unknown output format is refused before the plug-in runs, not after the dialog has been
  // worked.
  if (!options.out.empty()) {
    if (const Result<ScoreFormat> format = OutputFormatOf(options.out); !format) {
      return Fail(kExitUsage, "--out " + format.error());
    }
  }

  const OptionScript from_options = ScriptFromOptions(options);
  if (!from_options.ok) return Fail(kExitUsage, from_options.error);
  DialogPlan plan;
  if (!ChooseUser(options, from_options, region.has_value(), &plan)) return kExitUsage;
  DialogUser& user = *plan.user;

  // Both copies are taken before the invocation. The records give the removed and written
  // difference; the document copy serves the timing comparison and is what a dry run restores.
  const auto before = ListTempoRecords(score);
  const Document before_run = score;  // for the timing, and what a dry run goes back to
  ClearRefusedTempoRecords();
  ClearHostCallTrace();
  // Tracing covers the menu-status query and the invocation, and is switched off before any
  // listing is made.
  SetHostCallTrace(options.trace);
  const int menu_status = session_.MenuStatus();
  EREGION host_region = region.value_or(EREGION{});
  short result = 0;
  SessionReport report;
  {
    // The DialogSession exists only in this block, and its report is copied out before it is
    // destroyed; the region pointer is null for --select none.
    DialogSession dialogs(user, SessionOptions{.keepPictures = !options.dialogPicture.empty()});
    result = session_.Invoke(document_window_->Handle(), region ? &host_region : nullptr);
    report = dialogs.Report();
  }
  SetHostCallTrace(false);
  const auto after = ListTempoRecords(score);
  const TempoChange change = CompareTempoRecords(before, after);

  const bool json = options.format == "json";
  // With --format json the human log goes to err_, so stdout carries only the JSON.
  std::ostream& log = json ? err_ : out_;
  log << "Invoked the plug-in on " << score_.name << ", "
      << (region ? "region " + DescribeRegion(*region, score_.numbers) : std::string("no region"))
      << " (menu entry " << (menu_status ? "enabled" : "disabled") << "): result " << result << "\n";
  PrintSession(log, report);
  PrintChange(log, change, score_.numbers);
  const DialogReport* dialog = LastDialog(report);

  // Tables and plot count in the unit of the --start mark, or in unit 2 (q) when there is none.
  const int unit = from_options.start ? from_options.start->unit : 2;
  const bool dotted = from_options.start ? from_options.start->dotted : false;
  if (json) {
    out_ << ScoreToJson(score);
  } else {
    out_ << "\nTempo records" << (region ? " around the region" : "")
         << " (> inside the region, + just written):\n";
    TableView view;
    view.numbers = score_.numbers;
    view.beatLengths = score_.beatLengths;
    view.beatUnit = unit;
    view.dotted = dotted;
    view.all = options.all;
    PrintTempoTable(out_, score, region, change.written, view);
    if (region) {
      out_ << "\n";
      PrintTempoCurve(out_, score, *region, view);
    }
  }
  log << "\n";
  PrintTiming(log, &before_run, score, region, score_.numbers);
  PrintWarnings(err_, SharedPlaceWarnings(score, score_.numbers));
  PrintWarnings(err_, RefusedRecordWarnings(RefusedTempoRecords(), score_.numbers));
  // Everything above was printed from the changed score; only after that is the copy put back.
  if (options.dryRun) {
    // The report stands; the score goes back to what it was.
    score = before_run;
    log << "Dry run: the score was left as it was; the tables above show what the run would make of it\n";
  }
  if (options.trace) {
    log << "\nHost calls (" << HostCallTrace().size() << "):\n";
    for (const std::string& line : HostCallTrace()) log << "  " << line << "\n";
  }

  // A dry run skips the plot file, but the dialog picture below is still written.
  if (!options.plot.empty() && options.dryRun) {
    log << "Dry run: the plot was not written to " << options.plot << "\n";
  } else if (!options.plot.empty()) {
    PlotRequest plot;
    plot.region = region;
    if (!change.written.empty()) plot.closingRecord = change.written.back();
    plot.beatUnit = unit;
    plot.dotted = dotted;
    plot.title = "Tempo of " + score_.name +
                 (region ? ", region " + DescribeRegion(*region, score_.numbers) : std::string());
    std::ofstream svg(options.plot);
    svg << TempoPlotSvg(score, plot);
    if (!svg) return Fail(kExitUsage, "cannot write the plot to " + options.plot);
    log << "Plot written to " << options.plot << "\n";
  }

  if (!options.dialogPicture.empty()) {
    if (dialog == nullptr || dialog->picture.empty()) {
      log << "No dialog was shown, so no dialog picture was written to " << options.dialogPicture << "\n";
    } else {
      std::ofstream svg(options.dialogPicture);
      svg << dialog->picture;
      if (!svg) return Fail(kExitUsage, "cannot write the dialog picture to " + options.dialogPicture);
      log << "Dialog picture written to " << options.dialogPicture << "\n";
    }
  }

  // The order of these checks sets the exit status. A session that did not complete returns before
  // anything is written; it is a usage error only for an invalid action in the user's own script.
  // Outputs are written before the region and Cancel checks, so those runs still write what was
  // asked but exit as cancelled.
  if (report.outcome != SessionOutcome::kCompleted) {
    const bool usage = report.outcome == SessionOutcome::kInvalidAction && !plan.fromOptions;
    return Fail(usage ? kExitUsage : kExitCancelled, FailedSessionMessage(report, dialog, plan.fromOptions));
  }
  const Status written = WriteRunOutputs(RunOutputs{options.out, options.midi, options.dryRun},
                                         score_.musicxml.get(), score, log, err_);
  if (!written) return Fail(kExitUsage, written.error());
  if (!region)
    return Fail(kExitCancelled, "no region was selected, so the plug-in only explained how to select one");
  // A pure removal may close the dialog with Cancel (result 2) and still succeed; any --start,
  // --stop or --after makes that Cancel a cancelled run.
  const bool removal_only =
      options.remove && !from_options.start && !from_options.stop && options.after.empty();
  if (dialog != nullptr && dialog->result == 2 && !removal_only) {
    return Fail(kExitCancelled, "the dialog was cancelled; the tempo was left as it was");
  }
  return kExitSuccess;
}

}  // namespace fxhost::cli
