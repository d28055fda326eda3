/*
 * Wraps a scripted user of fxhost dialogs so that a test can see what the user was shown. The
 * script is parsed once. Each NextAction first keeps copies of the dialog and box in view and
 * calls the optional watch callback. It then lets the script choose the action. Refusals are
 * logged before the script handles them. Look reduces one control to a short string for
 * comparisons.
 */
#include "tests/support/watching_user.h"

#include <gtest/gtest.h>

namespace dialogtest {

namespace {
std::vector<fxhost::UserAction> Actions(const std::string& script) {
  fxhost::Result<std::vector<fxhost::UserAction>> parsed = fxhost::ParseScript(script, "script");
  // A bad script fails the test but still yields an empty action list, so construction goes on.
  EXPECT_TRUE(parsed.ok()) << script << ": " << parsed.error();
  return parsed.ok() ? std::move(parsed).value() : std::vector<fxhost::UserAction>();
}
}  // namespace

WatchingUser::WatchingUser(const std::string& script) : script_(Actions(script)) {}

std::optional<fxhost::UserAction> WatchingUser::NextAction(const fxhost::UserView& view) {
  if (view.dialog != nullptr) dialogs.push_back(*view.dialog);
  if (view.box != nullptr) boxes.push_back(*view.box);
  if (watch) watch(view);
  return script_.NextAction(view);
}

bool WatchingUser::Refused(const fxhost::UserAction& action, const std::string& reason) {
  refusals.push_back(reason);
  return script_.Refused(action, reason);
}

std::vector<fxhost::UserAction> WatchingUser::Unused() const { return script_.Unused(); }

std::string Look(const fxhost::DialogView& view, short id) {
  for (const fxhost::ControlView& c : view.controls) {
    if (c.id != id) continue;
    std::string look;
    switch (c.kind) {
      case fxhost::ControlKind::kRadio:
      // Radio and check boxes show on or off, number fields their text, and other controls their
      // label.
      case fxhost::ControlKind::kCheckBox: look = c.on ? "on" : "off"; break;
      case fxhost::ControlKind::kNumber: look = c.text; break;
      default: look = c.label; break;
    }
    // Only the first control with the id counts. A hidden one is prefixed, and "missing" means no
    // control has that id.
    return c.visible ? look : "hidden " + look;
  }
  return "missing";
}

}  // namespace dialogtest
