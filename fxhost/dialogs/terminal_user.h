// A person at the terminal as the user of fxhost's dialogs: the dialog and a
// message box drawn as text whenever they have changed, the same actions as a
// script read line by line, with show (draw again) and help. A slip - a line
// that does not read, an action the dialog refuses - is explained and the
// person tries again; the end of the input ends the run like the end of
// a script.
//
// Written against streams, so that fxhost passes std::cin and std::cout and
// tests pass string streams.
#ifndef FXHOST_DIALOGS_TERMINAL_USER_H
#define FXHOST_DIALOGS_TERMINAL_USER_H

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "fxhost/base/export.h"
#include "fxhost/dialogs/dialog_user.h"

namespace fxhost {

class FXHOST_API TerminalUser : public DialogUser {
 public:
  // name is what messages call the input ("terminal:3: ...").
  TerminalUser(std::istream& in, std::ostream& out, std::string name = "terminal");

  std::optional<UserAction> NextAction(const UserView& view) override;
  bool Refused(const UserAction& action, const std::string& reason) override;
  std::vector<UserAction> Unused() const override;

 private:
  // The next queued action that goes to the dialog, after carrying out the
  // terminal's own ones before it; nothing once the queue is empty.
  std::optional<UserAction> TakeQueued(const UserView& view, const std::string& dialog,
                                       const std::string& box);
  void Prompt(const UserView& view, const std::string& dialog, const std::string& box);
  // Queues the actions of a line typed, or says what is wrong with it.
  void QueueLine(const std::string& line, const UserView& view);

  std::istream& in_;
  std::ostream& out_;
  std::string name_;
  int line_ = 0;
  std::deque<UserAction> queued_;  // the rest of a line with several actions
  std::string drawn_dialog_;       // the pictures last drawn
  std::string drawn_box_;
};

// The dialog as text: a heading with the id, title and window position, then
// one line per control with its id, what it shows, and marks for the
// default button, the focus, and hidden and disabled controls; radio groups under their names.
FXHOST_API std::string DrawDialog(const DialogView& view);
// A message box as text, with the answers it takes.
FXHOST_API std::string DrawMessageBox(const MessageBoxView& box);
// The actions a person can type.
FXHOST_API std::string ActionHelp();

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_TERMINAL_USER_H
