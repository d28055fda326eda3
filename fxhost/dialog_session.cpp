/*
 * Keeps one dialog session current at a time through a file-level pointer: the constructor throws
 * when another session is already registered, and the destructor clears the pointer only if it
 * still names this session. NextAction hands back a held action before asking the user for a new
 * one. Refuse builds a message from the action's place, text and reason and offers it to the user;
 * if the user does not accept it, the session fails with an invalid action. Fail keeps the first
 * failure, and Report adds the held and the user's unused actions to a copy of the report.
 */
#include "fxhost/dialog_session.h"

#include <stdexcept>
#include <utility>

namespace fxhost {

namespace {
DialogSession* gSession = nullptr;
}  // namespace

const char* SessionOutcomeName(SessionOutcome outcome) {
  switch (outcome) {
    case SessionOutcome::kCompleted: return "completed";
    case SessionOutcome::kScriptEnded: return "script ended";
    case SessionOutcome::kInvalidAction: return "invalid action";
  }
  return "unknown";
}

DialogSession::DialogSession(DialogUser& user, SessionOptions options) : user_(user), options_(options) {
  if (gSession != nullptr) throw std::logic_error("a dialog session is already active");
  gSession = this;
}

DialogSession::~DialogSession() {
  if (gSession == this) gSession = nullptr;
}

DialogSession* DialogSession::Current() { return gSession; }

SessionReport DialogSession::Report() const {
  SessionReport report = report_;
  if (held_) report.unusedActions.push_back(*held_);
  for (UserAction& action : user_.Unused()) report.unusedActions.push_back(std::move(action));
  return report;
}

std::optional<UserAction> DialogSession::NextAction(const UserView& view) {
  // std::exchange both returns the held action and empties held_, so a held action is handed out
  // exactly once.
  if (held_) return std::exchange(held_, std::nullopt);
  return user_.NextAction(view);
}

bool DialogSession::Refuse(const UserAction& action, const std::string& reason) {
  const std::string message =
      (action.where.empty() ? "" : action.where + ": ") + action.Text() + ": " + reason;
  if (user_.Refused(action, message)) return true;
  Fail(SessionOutcome::kInvalidAction, message);
  return false;
}

void DialogSession::Fail(SessionOutcome outcome, const std::string& message) {
  if (Failed()) return;  // the first failure is the one to report
  report_.outcome = outcome;
  report_.error = message;
}

}  // namespace fxhost
