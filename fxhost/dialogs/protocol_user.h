// A program as the user of fxhost's dialogs, speaking one JSON object a line:
// each time a dialog or a message box waits, the user is sent what is on the
// screen (docs/serve-protocol.md, "dialog" messages) and answers with one
// line that holds actions in the script language. A line that does not read
// and an action the dialog refuses are told back with the next view, and
// the program tries again, as a person at the terminal would; the end of the
// input, or a "cancel" line, ends the run like the end of a script.
#ifndef FXHOST_DIALOGS_PROTOCOL_USER_H
#define FXHOST_DIALOGS_PROTOCOL_USER_H

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "fxhost/base/export.h"
#include "fxhost/dialogs/dialog_user.h"

namespace fxhost {

class FXHOST_API ProtocolUser : public DialogUser {
 public:
  // Reads answers from in and writes views to out, one JSON object a line.
  ProtocolUser(std::istream& in, std::ostream& out);

  std::optional<UserAction> NextAction(const UserView& view) override;
  bool Refused(const UserAction& action, const std::string& reason) override;
  std::vector<UserAction> Unused() const override;

 private:
  std::istream& in_;
  std::ostream& out_;
  int line_ = 0;
  std::deque<UserAction> queued_;      // the rest of a line with several actions
  std::vector<std::string> refusals_;  // told with the next view
};

// What is on the screen as one JSON object (one line, no newline):
// {"event":"dialog","dialog":{...},"box":{...},"refused":[...]}.
FXHOST_API std::string UserViewJson(const UserView& view, const std::vector<std::string>& refusals);

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_PROTOCOL_USER_H
