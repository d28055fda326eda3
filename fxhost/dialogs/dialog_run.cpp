/*
 * Keeps the one active DialogRun in a file-level pointer that the constructor sets and the
 * destructor clears. It also builds its report: Refuse lets the user decide whether to go on, Fail
 * keeps only the first failure, and Report adds the held action and the user's leftovers.
 */
#include "fxhost/dialogs/dialog_run.h"

#include <stdexcept>
#include <utility>

namespace fxhost {

namespace {
DialogRun* gDialogRun = nullptr;
}  // namespace

const char* DialogOutcomeName(DialogOutcome outcome) {
  switch (outcome) {
    case DialogOutcome::kCompleted: return "completed";
    case DialogOutcome::kScriptEnded: return "script ended";
    case DialogOutcome::kInvalidAction: return "invalid action";
  }
  return "unknown";
}

DialogRun::DialogRun(DialogUser& user, DialogRunOptions options) : user_(user), options_(options) {
  // The throw comes before the assignment, so the run already active stays current.
  if (gDialogRun != nullptr) throw std::logic_error("a dialog run is already active");
  gDialogRun = this;
}

DialogRun::~DialogRun() {
  // Cleared only when this run is the current one.
  if (gDialogRun == this) gDialogRun = nullptr;
}

DialogRun* DialogRun::Current() { return gDialogRun; }

DialogRunReport DialogRun::Report() const {
  DialogRunReport report = report_;
  // A held action would have been the next one delivered, so it heads the list of unused actions.
  if (held_) report.unusedActions.push_back(*held_);
  for (UserAction& action : user_.Unused()) report.unusedActions.push_back(std::move(action));
  return report;
}

std::optional<UserAction> DialogRun::NextAction(const UserView& view) {
  // exchange hands the held action out and clears it in one step, so it is delivered once.
  if (held_) return std::exchange(held_, std::nullopt);
  return user_.NextAction(view);
}

bool DialogRun::Refuse(const UserAction& action, const std::string& reason) {
  const std::string message =
      (action.where.empty() ? "" : action.where + ": ") + action.Text() + ": " + reason;
  // The user decides whether to go on; a ScriptUser always declines, so a refused script action
  // fails the run.
  if (user_.Refused(action, message)) return true;
  Fail(DialogOutcome::kInvalidAction, message);
  return false;
}

void DialogRun::Fail(DialogOutcome outcome, const std::string& message) {
  if (Failed()) return;  // the first failure is the one to report
  report_.outcome = outcome;
  report_.error = message;
}

}  // namespace fxhost
