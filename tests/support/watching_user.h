// What the dialog tests share: a script user that also keeps every picture of
// the dialog and every message box it was shown, so that a test can check
// what the user saw at each step.
#ifndef TESTS_SUPPORT_WATCHING_USER_H
#define TESTS_SUPPORT_WATCHING_USER_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fxhost/dialogs/dialog_user.h"

namespace dialogtest {

class WatchingUser : public fxhost::DialogUser {
 public:
  // The script must read; a test fails at once when it does not.
  explicit WatchingUser(const std::string& script);

  std::optional<fxhost::UserAction> NextAction(const fxhost::UserView& view) override;
  bool Refused(const fxhost::UserAction& action, const std::string& reason) override;
  std::vector<fxhost::UserAction> Unused() const override;

  // The dialog as shown each time an action was asked for while a dialog was
  // open (also while a message box waited), in order.
  std::vector<fxhost::DialogView> dialogs;
  // Each message box, once per time an action was asked for while it waited.
  std::vector<fxhost::MessageBoxView> boxes;
  std::vector<std::string> refusals;
  // Called each time an action is asked for, before the script gives it.
  std::function<void(const fxhost::UserView&)> watch;

 private:
  fxhost::ScriptUser script_;
};

// How a control looks in a picture: "on" or "off" for radio buttons and check
// boxes, the text for number fields, the label otherwise; "hidden" first
// when it is hidden ("hidden Remove"); "missing" when the dialog lacks it.
std::string Look(const fxhost::DialogView& view, short id);

}  // namespace dialogtest

#endif  // TESTS_SUPPORT_WATCHING_USER_H
