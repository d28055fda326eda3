// A dialog run: one plug-in call (or several) played with one user, and
// the report of what came of it.
//
// While a run lives, the host's dialogs and message boxes ask its user
// (fxhost/dialogs/modal_loop.h, fxhost/dialogs/message_box.h); without one FX_Dialog runs
// nothing and FX_AlertMessage answers 0, as there is nobody to ask.
//
// A run fails when the user cannot go on: the actions have run out while
// a dialog or a box that needs an answer waits, or an action of a script is
// refused (a person at the terminal is told why and tries again instead). The
// first failure is the one reported. After it the host winds up on its own:
// open dialogs are cancelled and later boxes answered without asking.
//
// One run at a time, on the thread that runs the plug-in.
#ifndef FXHOST_DIALOGS_DIALOG_RUN_H
#define FXHOST_DIALOGS_DIALOG_RUN_H

#include <optional>
#include <string>
#include <vector>

#include "fxhost/base/export.h"
#include "fxhost/dialogs/dialog_user.h"
#include "fxhost/dialogs/window_system.h"

namespace fxhost {

enum class DialogOutcome {
  kCompleted,      // every dialog was ended by the plug-in as the user asked
  kScriptEnded,    // the user had no more actions while a dialog or a box waited
  kInvalidAction,  // an action of a script was refused
};
// "completed", "script ended", "invalid action".
FXHOST_API const char* DialogOutcomeName(DialogOutcome outcome);

struct DialogReport {
  short dialogId = 0;
  bool ran = false;              // false: the host has no such layout (or no procedure came)
  short result = 0;              // what FX_Dialog returned
  bool cancelledByHost = false;  // the host sent Cancel because the run failed
  bool closedByHost = false;     // ... and the procedure did not end the dialog
  std::string title;             // the window's title when it closed
  GlueFrame frame;               // the window when it closed
  short focus = 0;               // the control that had the keyboard focus then, 0 for none
  std::string note;              // why a dialog did not run
  // Its controls as they stood when it closed: what the user had chosen.
  std::vector<ControlView> controls;
  // The dialog window as the user last saw it before it closed, as an SVG
  // picture (fxhost/dialogs/dialog_picture.h); empty when the run keeps no
  // pictures or the user never saw the dialog.
  std::string picture;
};

enum class AnswerSource {
  kUser,       // the user answered
  kAutomatic,  // a box with only OK, acknowledged as the user went on
  kHost,       // the run had failed; the host answered without asking
};

struct MessageBoxReport {
  std::string text;  // UTF-8
  unsigned short style = 0;
  short answer = 0;
  AnswerSource source = AnswerSource::kUser;
};

struct DialogRunReport {
  DialogOutcome outcome = DialogOutcome::kCompleted;
  std::string error;                           // why the run failed, with where the action was written
  std::vector<DialogReport> dialogs;           // in the order they ended
  std::vector<MessageBoxReport> messageBoxes;  // in the order they were shown
  std::vector<UserAction> unusedActions;       // actions the user had left when the report was taken
};

struct DialogRunOptions {
  // Draw each dialog as the user sees it, for DialogReport::picture.
  bool keepPictures = false;
};

class FXHOST_API DialogRun {
 public:
  // Throws std::logic_error when another run is active.
  explicit DialogRun(DialogUser& user, DialogRunOptions options = {});
  ~DialogRun();
  DialogRun(const DialogRun&) = delete;
  DialogRun& operator=(const DialogRun&) = delete;

  // The active run, or null.
  static DialogRun* Current();

  DialogRunReport Report() const;
  bool Failed() const { return report_.outcome != DialogOutcome::kCompleted; }
  const DialogRunOptions& Options() const { return options_; }

  // --- For the dialog manager ---
  // The user's next action for what is on the screen; an action held back
  // when it acknowledged a message box comes first.
  std::optional<UserAction> NextAction(const UserView& view);
  // Keeps the action for the next NextAction.
  void Hold(UserAction action) { held_ = std::move(action); }
  // The host could not carry out the action: the user is told why. True when
  // the user goes on; otherwise the run has failed.
  bool Refuse(const UserAction& action, const std::string& reason);
  // Fails the run, unless it has failed already.
  void Fail(DialogOutcome outcome, const std::string& message);
  void Record(DialogReport report) { report_.dialogs.push_back(std::move(report)); }
  void Record(MessageBoxReport report) { report_.messageBoxes.push_back(std::move(report)); }

 private:
  DialogUser& user_;
  DialogRunOptions options_;
  DialogRunReport report_;
  std::optional<UserAction> held_;
};

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_DIALOG_RUN_H
