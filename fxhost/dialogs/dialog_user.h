// The user in front of fxhost's dialogs: what the user can do (actions), what
// the user sees (views of the dialog and of a message box), the abstract user
// that the dialog manager asks for actions, and the script user that plays a
// list of actions written beforehand.
//
// Script language: one action per line, or several separated by ';'. '#'
// starts a comment that runs to the end of the line. Words are not case
// sensitive. Control ids are those of the dialog's layout.
//
//   click ID        press a button, select a radio button, toggle a check box
//   set ID on|off   put a check box in that state (a click only when it differs)
//   type ID TEXT    replace a number field's text; TEXT is the rest of the
//                   action, or a quoted string ("" for an empty field; \" and
//                   \\ inside quotes)
//   up ID, down ID  press the arrows (ID: the arrows, or the field they step)
//   answer WORD     answer the message box: ok, cancel, yes, no (also abort,
//                   retry, ignore, tryagain, continue for boxes that have them)
//   move X Y        drag the dialog window so that its top-left corner lies at
//                   X, Y (y downward from the menu-bar screen's top, the
//                   coordinates in which the plug-in remembers positions)
//   show, help      at the terminal only: draw the dialog again, list the actions
#ifndef FXHOST_DIALOGS_DIALOG_USER_H
#define FXHOST_DIALOGS_DIALOG_USER_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"
#include "fxhost/dialogs/dialog_layout.h"
#include "fxhost/dialogs/window_system.h"

namespace fxhost {

enum class ActionKind { kClick, kSet, kType, kUp, kDown, kAnswer, kMove, kShow, kHelp };

// Message box answers, in the Windows message-box convention that plug-ins use.
constexpr short kAnswerOk = 1;
constexpr short kAnswerCancel = 2;
constexpr short kAnswerAbort = 3;
constexpr short kAnswerRetry = 4;
constexpr short kAnswerIgnore = 5;
constexpr short kAnswerYes = 6;
constexpr short kAnswerNo = 7;
constexpr short kAnswerTryAgain = 10;
constexpr short kAnswerContinue = 11;

// "ok", "yes", ...; "answer N" for a code without a word.
FXHOST_API std::string AnswerWord(short answer);
// The answers (buttons) of a message box of this style (style & 0xF: 0 OK,
// 1 OK Cancel, 2 Abort Retry Ignore, 3 Yes No Cancel, 4 Yes No, 5 Retry
// Cancel, 6 Cancel Try-again Continue; any other value is taken as OK).
FXHOST_API std::vector<short> MessageBoxAnswers(unsigned short style);

struct FXHOST_API UserAction {
  ActionKind kind = ActionKind::kClick;
  short control = 0;  // click, set, type, up, down
  bool on = false;    // set
  std::string text;   // type
  short answer = 0;   // answer
  int x = 0;          // move
  int y = 0;
  std::string where;  // where the action was written ("script:3"), for messages

  // The action as it would be written: "type 10 \"12 ab\"", "answer yes".
  std::string Text() const;
};

// Reads a script: its actions, or "<name>:<line>: <what is wrong>" for the
// first mistake. A script has no terminal: show and help are refused there.
FXHOST_API Result<std::vector<UserAction>> ParseScript(std::string_view text, const std::string& name);
// Reads one line typed at the terminal (show and help allowed); line is the
// number that messages give it.
FXHOST_API Result<std::vector<UserAction>> ParseTerminalLine(std::string_view text, const std::string& name,
                                                             int line);

// What the user sees of one control.
struct ControlView {
  short id = 0;
  ControlKind kind = ControlKind::kLabel;
  std::string label;  // the control's text now (labels and buttons may be retitled)
  std::string text;   // number fields: what the field shows
  bool on = false;    // radio buttons and check boxes
  bool visible = true;
  bool enabled = true;
  bool isDefault = false;
  std::string group;  // radio buttons
  short field = 0;    // arrows: the field they step, and its range
  int min = 0;
  int max = 0;
  // Where the view stands now, in points from the top-left corner of the
  // window's content area, y downward (what a picture of the dialog draws).
  LayoutFrame frame;
};

struct DialogView {
  short id = 0;
  std::string title;
  GlueFrame frame;          // the window, in the coordinates that move takes
  short focus = 0;          // the control with the keyboard focus, 0 for none
  double contentWidth = 0;  // the window's content area in points
  double contentHeight = 0;
  std::vector<ControlView> controls;  // in the layout's order
};

struct MessageBoxView {
  std::string text;
  unsigned short style = 0;
  std::vector<short> answers;  // the buttons, in the order shown
};

// What is on the screen when the user is asked to act: the innermost open
// dialog (if any) and the message box that waits for an answer (if any).
struct UserView {
  const DialogView* dialog = nullptr;
  const MessageBoxView* box = nullptr;
};

// The user, as the dialog manager sees it.
class FXHOST_API DialogUser {
 public:
  virtual ~DialogUser();
  // The next action, given what is on the screen; nothing when the user has
  // no more (the script has ended, the terminal's input is at its end).
  virtual std::optional<UserAction> NextAction(const UserView& view) = 0;
  // The host could not carry out the action, for the reason given. True when
  // the user can go on with another action (a person corrects a slip); false
  // when the refusal ends the run (a script cannot correct itself).
  virtual bool Refused(const UserAction& action, const std::string& reason) = 0;
  // The actions the user still had when the host stopped asking.
  virtual std::vector<UserAction> Unused() const;
};

// A user who plays a script's actions in order.
class FXHOST_API ScriptUser : public DialogUser {
 public:
  explicit ScriptUser(std::vector<UserAction> actions);
  std::optional<UserAction> NextAction(const UserView& view) override;
  bool Refused(const UserAction& action, const std::string& reason) override;
  std::vector<UserAction> Unused() const override;

 private:
  std::vector<UserAction> actions_;
  std::size_t next_ = 0;
};

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_DIALOG_USER_H
