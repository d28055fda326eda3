/*
 * Puts a message box in front of the run's user and loops until it has an answer, then records the
 * answer with its source. Each round re-snapshots the innermost open dialog so the user sees it
 * behind the box, then asks the run for an action. An answer the box has a button for ends the
 * loop; a non-answer action on an OK-only box acknowledges it and is handed back with Hold for the
 * dialog; anything else is refused with a reason. Once the run has failed, the host picks the
 * answer itself.
 */
#include "fxhost/dialogs/message_box.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/modal_loop.h"
#include "fxhost/dialogs/open_dialogs.h"

namespace fxhost {

namespace {

std::string AnswerList(const std::vector<short>& answers) {
  std::string list;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // Example: answers {6, 7, 2} give "answer yes, answer no or answer cancel".
    if (i > 0) list += i + 1 == answers.size() ? " or " : ", ";
    list += "answer " + AnswerWord(answers[i]);
  }
  return list;
}

// What the host answers for a box nobody can be asked about: the way out that
// changes least.
short HostAnswer(const std::vector<short>& answers) {
  // Cancel is tried before No, so a Yes No Cancel box gets Cancel; a box with neither, such as
  // Abort Retry Ignore, gets its first button.
  for (short preferred : {kAnswerCancel, kAnswerNo}) {
    if (std::find(answers.begin(), answers.end(), preferred) != answers.end()) return preferred;
  }
  return answers.front();
}

std::string Shorten(const std::string& text) {
  constexpr std::size_t kMax = 60;
  if (text.size() <= kMax) return text;
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
  return text.substr(0, cut) + "...";
}

}  // namespace

short ShowMessageBox(const std::string& text, unsigned short style, std::string* note) {
  DialogRun* run = DialogRun::Current();
  if (run == nullptr) {
    *note = "no user to show it to";
    return 0;
  }
  const MessageBoxView box{text, style, MessageBoxAnswers(style)};
  MessageBoxReport record{text, style, 0, AnswerSource::kUser};
  const bool okOnly = (style & 0xF) == 0;
  while (true) {
    // Checked first in every round, so a failure raised below in an earlier round ends the loop
    // here on the next one.
    if (run->Failed()) {
      record.answer = HostAnswer(box.answers);
      record.source = AnswerSource::kHost;
      break;
    }
    std::optional<DialogView> dialog;
    if (!OpenDialogs().empty()) dialog = ShowToUser(*OpenDialogs().back());
    const std::optional<UserAction> action = run->NextAction(UserView{dialog ? &*dialog : nullptr, &box});
    if (!action) {
      if (okOnly) {
        record.answer = kAnswerOk;
        record.source = AnswerSource::kAutomatic;
        break;
      }
      run->Fail(DialogOutcome::kScriptEnded, "no more actions while the message box \"" + Shorten(text) +
                                                 "\" waited for " + AnswerList(box.answers));
      // The next round's Failed check is what ends the loop after this.
      continue;
    }
    // Show and help only redraw or list at the terminal; the box keeps waiting.
    if (action->kind == ActionKind::kShow || action->kind == ActionKind::kHelp) continue;
    std::string reason;
    if (action->kind == ActionKind::kAnswer) {
      if (std::find(box.answers.begin(), box.answers.end(), action->answer) != box.answers.end()) {
        record.answer = action->answer;
        record.source = AnswerSource::kUser;
        break;
      }
      reason = "the message box has no " + AnswerWord(action->answer) + " button (" +
               AnswerList(box.answers) + ")";
    } else if (okOnly) {
      // Going on acknowledges a box that only informs; the action is for the dialog.
      run->Hold(*action);
      record.answer = kAnswerOk;
      record.source = AnswerSource::kAutomatic;
      break;
    } else {
      reason = "the message box \"" + Shorten(text) + "\" waits for " + AnswerList(box.answers);
    }
    // The loop itself ends only through a break or the Failed check; whether a refusal leads to
    // that is the run's decision.
    run->Refuse(*action, reason);
  }
  // Recorded once, whichever path ended the loop.
  run->Record(record);
  return record.answer;
}

}  // namespace fxhost
