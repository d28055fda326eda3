// The dialog tests' shared fixture: a dialog procedure that records the
// messages the host sends it, and a test that runs a layout's dialog with it
// for a script user, driven the way a plug-in drives the host: through the
// exported host functions.
#ifndef TESTS_FXHOST_DIALOGS_DIALOG_FIXTURE_H
#define TESTS_FXHOST_DIALOGS_DIALOG_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frame/host/fx_functions.h"
#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/window_system.h"
#include "fxhost/host/host_state.h"
#include "platform/appkit_window.h"
#include "tests/support/watching_user.h"

namespace appkit {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
}  // namespace appkit

namespace fxhost {
inline void PrintTo(const GlueFrame& f, std::ostream* os) {
  *os << "{left " << f.left << ", top " << f.top << ", right " << f.right << ", bottom " << f.bottom << "}";
}
}  // namespace fxhost

namespace dialogtest {

constexpr int V = PDK_INTERFACE_VERSION;
constexpr short kLayout = 20128;
using Strings = std::vector<std::string>;

// What the test's procedure does: it records every message and hands it to
// the test's handler, if any; without one it ends the dialog on commands 1
// and 2, as dialogs do.
struct Probe {
  std::vector<std::string> messages;  // "init", "command 3"
  std::function<void(OpaqueCocoaWindow*, unsigned int, long)> handler;
  bool visibleAtInit = true;
  OpaqueCocoaWindow* handle = nullptr;
};

inline bool ProbeProcedure(OpaqueCocoaWindow* dialog, unsigned int message, long param1, long param2,
                           void* data) {
  auto* probe = static_cast<Probe*>(data);
  probe->handle = dialog;
  EXPECT_EQ(param2, 0);
  if (message == DLGMSG_INIT) {
    probe->messages.push_back("init");
    probe->visibleAtInit = appkit::Window::FromHandle(dialog)->IsVisible();
  } else {
    probe->messages.push_back("command " + std::to_string(param1));
  }
  if (probe->handler) {
    probe->handler(dialog, message, param1);
  } else if (message == DLGMSG_COMMAND && (param1 == 1 || param1 == 2)) {
    FX_EndDialog(dialog, V);
  }
  return true;
}

struct Outcome {
  short result = 0;
  fxhost::DialogRunReport report;
};

class DialogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}));
    fxhost::SetHostCallTrace(false);
    fxhost::ClearHostCallTrace();
  }
  void TearDown() override {
    fxhost::SetHostCallTrace(false);
    fxhost::ClearHostCallTrace();
  }

  // Runs the layout's dialog with the probe's procedure and a script.
  Outcome Run(const std::string& script, short id = kLayout, fxhost::DialogRunOptions options = {}) {
    user_ = std::make_unique<WatchingUser>(script);
    fxhost::DialogRun session(*user_, options);
    Outcome outcome;
    outcome.result = FX_Dialog(id, &ProbeProcedure, nullptr, 0x3001, &probe_, V);
    outcome.report = session.Report();
    return outcome;
  }
  // The dialog as the user saw it last.
  const fxhost::DialogView& LastView() {
    EXPECT_FALSE(user_->dialogs.empty());
    static const fxhost::DialogView kNone;
    return user_->dialogs.empty() ? kNone : user_->dialogs.back();
  }

  Probe probe_;
  std::unique_ptr<WatchingUser> user_;
};

}  // namespace dialogtest

#endif  // TESTS_FXHOST_DIALOGS_DIALOG_FIXTURE_H
