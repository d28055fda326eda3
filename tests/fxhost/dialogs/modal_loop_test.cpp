// Running a dialog: the modal loop sends the procedure its messages and
// carries out the user's actions, or cancels the dialog on a refused one.
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_functions.h"
#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/window_system.h"
#include "platform/appkit_window.h"
#include "tests/fxhost/dialogs/dialog_fixture.h"
#include "tests/support/watching_user.h"

namespace {

using appkit::MakeRect;
using dialogtest::DialogManagerTest;
using dialogtest::kLayout;
using dialogtest::Look;
using dialogtest::Outcome;
using dialogtest::Probe;
using dialogtest::ProbeProcedure;
using dialogtest::Strings;
using dialogtest::V;
using dialogtest::WatchingUser;
using fxhost::DialogOutcome;

// ---- Running a dialog -----------------------------------------------------------

TEST_F(DialogManagerTest, InitialisesShowsAndSendsEachCommand) {
  // Click 2 ends the dialog and its id is the result, both as Run returns it and in the report.
  const Outcome run = Run("click 4; click 2");
  EXPECT_EQ(probe_.messages, (Strings{"init", "command 4", "command 2"}));
  EXPECT_FALSE(probe_.visibleAtInit);  // the window is shown after initialisation
  EXPECT_EQ(run.result, 2);
  EXPECT_EQ(run.report.outcome, DialogOutcome::kCompleted);
  EXPECT_EQ(run.report.error, "");
  ASSERT_EQ(run.report.dialogs.size(), 1u);
  const fxhost::DialogReport& dialog = run.report.dialogs[0];
  EXPECT_TRUE(dialog.ran);
  EXPECT_EQ(dialog.result, 2);
  EXPECT_FALSE(dialog.cancelledByHost);
  // The report takes the title and frame from the dialog as shown, and LastView() must agree with
  // that frame.
  EXPECT_EQ(dialog.title, "Accel/Rit");
  // Where the host opens a 440 x 330 dialog on the default screen.
  EXPECT_EQ(dialog.frame, fxhost::MeasureWindow(fxhost::HostDialogFrame(440, 330)));
  EXPECT_EQ(LastView().frame, dialog.frame);
  EXPECT_EQ(appkit::Window::KeyWindow(), nullptr);  // closed
}

TEST_F(DialogManagerTest, UnknownLayoutOrNoProcedureRunsNothing) {
  // Layout 20129 is unknown: FX_Dialog returns 0 and sends no message, yet the report lists the
  // dialog as not run, with a note, and the script's only action stays unused.
  const Outcome run = Run("click 1", 20129);
  EXPECT_EQ(run.result, 0);
  EXPECT_TRUE(probe_.messages.empty());
  ASSERT_EQ(run.report.dialogs.size(), 1u);
  EXPECT_FALSE(run.report.dialogs[0].ran);
  EXPECT_EQ(run.report.dialogs[0].note, "the host has no dialog 20129");
  ASSERT_EQ(run.report.unusedActions.size(), 1u);

  // A second session with a user of its own shows the same for a null procedure; .at(0) makes a
  // missing report entry throw rather than read past the end.
  WatchingUser user("click 1");
  fxhost::DialogRun session(user);
  EXPECT_EQ(FX_Dialog(kLayout, nullptr, nullptr, 0, nullptr, V), 0);
  EXPECT_EQ(session.Report().dialogs.at(0).note, "no dialog procedure");
}

TEST_F(DialogManagerTest, WithoutSessionNothingIsShown) {
  // Without a DialogRun alive, FX_Dialog and FX_AlertMessage both return 0 and the procedure hears
  // nothing.
  EXPECT_EQ(FX_Dialog(kLayout, &ProbeProcedure, nullptr, 0, &probe_, V), 0);
  EXPECT_TRUE(probe_.messages.empty());
  EXPECT_EQ(FX_AlertMessage(nullptr, 0, 0, "text", V), 0);
  WatchingUser user("");
  fxhost::DialogRun session(user);
  WatchingUser other("");
  // Only one session may exist at a time: while session is alive, constructing another throws
  // std::logic_error.
  EXPECT_THROW(fxhost::DialogRun second(other), std::logic_error);
}

TEST_F(DialogManagerTest, ResultIsTheCommandThatEndedTheDialog) {
  // Ending on command 24 makes 24 the result, not 1 or 2, and the click 1 after it stays unused.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_COMMAND && id == 24) FX_EndDialog(dialog, V);
  };
  EXPECT_EQ(Run("click 3; click 24; click 1").result, 24);
  EXPECT_EQ(user_->Unused().size(), 1u);

  // probe_ is reset so the second run's messages are counted alone.
  probe_ = Probe{};
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long) {
    // Ending during init returns 0; the window is never shown, so the user is asked nothing.
    if (message == DLGMSG_INIT) FX_EndDialog(dialog, V);
  };
  const Outcome at_init = Run("click 1");
  EXPECT_EQ(at_init.result, 0);
  EXPECT_EQ(probe_.messages, Strings{"init"});
  EXPECT_TRUE(user_->dialogs.empty());  // never shown, never asked
}

// What each action does to the controls, and which command it sends.
struct ActionCase {
  const char* name;
  const char* script;                                // before the closing "click 2"
  Strings commands;                                  // sent before the Cancel
  std::vector<std::pair<short, std::string>> looks;  // after the actions
  // The control holding the focus at the end: the last field typed into, 0 where nothing was
  // typed.
  short focus;
  friend void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }
};

class DialogAction : public DialogManagerTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(DialogAction, ChangesTheControlAndSendsItsCommand) {
  const ActionCase& c = GetParam();
  // Fields start at 100, the middle unit and the second action selected.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) {
      FX_SetDlgItemVal(dialog, 10, 3, 100, V);
      // Field 19 starts at 598 so that three steps up reach the top of its range in
      // ArrowsKeepTheRange.
      FX_SetDlgItemVal(dialog, 19, 3, 598, V);
      // Radios 5 and 22 start on; 22 is in another group, so clicking 3 turns 5 off but leaves 22
      // on.
      FX_SetDlgItemVal(dialog, 5, 2, 1, V);
      FX_SetDlgItemVal(dialog, 22, 2, 1, V);
    } else if (id == 2) {
      FX_EndDialog(dialog, V);
    }
  };
  // Every case ends with click 2, so a case whose actions were refused fails the outcome check
  // first.
  const Outcome run = Run(std::string(c.script) + "; click 2");
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  Strings commands = c.commands;
  commands.insert(commands.begin(), "init");
  commands.push_back("command 2");
  EXPECT_EQ(probe_.messages, commands);
  // Look gives each control's shown state as text: on or off, or a field's contents.
  for (const auto& [id, look] : c.looks) EXPECT_EQ(Look(LastView(), id), look) << "control " << id;
  EXPECT_EQ(LastView().focus, c.focus);
}

// Up and down on a field step through its arrows: up 10 sends command 11 and down 19 sends command
// 20. From 598, three ups end at 600, not 601. A field holding abc becomes 20 after up 11, and '
// 35x' is read as 35, so down leaves 34. Set sends a command only when it changes the box: set 8
// on twice sends one, set 17 off none, as 17 starts off.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogAction,
    ::testing::Values(ActionCase{"RadioSelectsWithinItsGroup",
                                 "click 3",
                                 {"command 3"},
                                 {{3, "on"}, {4, "off"}, {5, "off"}, {22, "on"}},
                                 0},
                      ActionCase{
                          "RadioAlreadyOnStillSendsItsCommand", "click 5", {"command 5"}, {{5, "on"}}, 0},
                      ActionCase{"CheckBoxToggles",
                                 "click 8; click 17; click 17",
                                 {"command 8", "command 17", "command 17"},
                                 {{8, "on"}, {17, "off"}},
                                 0},
                      ActionCase{"SetClicksOnlyWhenTheStateDiffers",
                                 "set 8 on; set 8 on; set 17 off",
                                 {"command 8"},
                                 {{8, "on"}, {17, "off"}},
                                 0},
                      ActionCase{"TypeReplacesTheTextAndTakesTheFocus",
                                 "type 19 abc; type 10 \"\"",
                                 {"command 19", "command 10"},
                                 {{19, "abc"}, {10, ""}},
                                 10},
                      ActionCase{"ArrowsStepByOne",
                                 "up 11; up 10; down 20",
                                 {"command 11", "command 11", "command 20"},
                                 {{10, "102"}, {19, "597"}},
                                 0},
                      ActionCase{"ArrowsKeepTheRange",
                                 "up 20; up 20; up 20",
                                 {"command 20", "command 20", "command 20"},
                                 {{19, "600"}},
                                 0},
                      ActionCase{"ArrowsReadTheFieldsInteger",
                                 "type 10 abc; up 11; type 19 \" 35x\"; down 19",
                                 {"command 10", "command 11", "command 19", "command 20"},
                                 {{10, "20"}, {19, "34"}},
                                 19},
                      ActionCase{"MoveSendsNoCommand", "move 200 300", {}, {{10, "100"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogManagerTest, MoveTakesTheGlueCornerAndStaysOnScreen) {
  // Two screens side by side: the first spans x 0 to 1440, the second 1440 to 3360.
  ASSERT_TRUE(fxhost::ApplyWindowSystem({{MakeRect(0, 0, 1440, 900), MakeRect(1440, 0, 1920, 1080)}, 22}));
  // x 2000 lies on the second screen, so the first move is taken; 5000 lies past both and is
  // refused, which fails the run.
  const Outcome run = Run("move 2000 100; move 5000 100; click 2");
  EXPECT_EQ(run.report.outcome, DialogOutcome::kInvalidAction);
  EXPECT_EQ(run.report.error,
            "script:1: move 5000 100: the window's corner would lie on no screen at 5000, 100");
  // The report keeps the frame of the last accepted move, its left and top being the coordinates
  // moved to.
  EXPECT_EQ(run.report.dialogs.at(0).frame.left, 2000);
  EXPECT_EQ(run.report.dialogs.at(0).frame.top, 100);
  // Restoring the default configuration keeps the two screens out of later tests.
  ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}));
}

// Actions the dialog refuses: the session fails, the host cancels the dialog.
struct RefusedCase {
  // outcome and error are what the report must show after the refusal.
  const char* name;
  const char* script;
  DialogOutcome outcome;
  const char* error;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedAction : public DialogManagerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAction, CancelsTheDialog) {
  const RefusedCase& c = GetParam();
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    // Control 24 is hidden at init, for the HiddenButton case.
    if (message == DLGMSG_INIT) FX_ShowHideDlgItem(dialog, 24, 0, V);
    if (message == DLGMSG_COMMAND && id == 2) FX_EndDialog(dialog, V);
  };
  const Outcome run = Run(c.script);
  EXPECT_EQ(run.report.outcome, c.outcome);
  EXPECT_EQ(run.report.error, c.error);
  // After a refusal the host sends command 2 itself; the procedure ends on it, so cancelledByHost
  // is set, closedByHost is not, and the result is 2.
  EXPECT_EQ(probe_.messages.back(), "command 2");  // the host's Cancel
  ASSERT_EQ(run.report.dialogs.size(), 1u);
  EXPECT_TRUE(run.report.dialogs[0].cancelledByHost);
  EXPECT_FALSE(run.report.dialogs[0].closedByHost);
  EXPECT_EQ(run.result, 2);
}

// Each error gives the script's place, the action, and the control's id and title. Running out of
// actions, even with an empty script, ends as kScriptEnded, yet the host still cancels.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAction,
    ::testing::Values(
        RefusedCase{"UnknownControl", "click 3; click 99; click 1", DialogOutcome::kInvalidAction,
                    "script:1: click 99: dialog 20128 has no control 99"},
        RefusedCase{"HiddenButton", "click 24", DialogOutcome::kInvalidAction,
                    "script:1: click 24: control 24 (Remove) is hidden"},
        RefusedCase{"LabelClicked", "click 9", DialogOutcome::kInvalidAction,
                    "script:1: click 9: control 9 (Start tempo:) is a label, which cannot be clicked"},
        RefusedCase{"FieldClicked", "click 10", DialogOutcome::kInvalidAction,
                    "script:1: click 10: control 10 (Start tempo) is a number field: type 10 TEXT"},
        RefusedCase{"TypeIntoRadio", "type 3 12", DialogOutcome::kInvalidAction,
                    "script:1: type 3 12: control 3 (Sixteenth) is a radio, not a field to type into"},
        RefusedCase{
            "SetOnRadio", "set 3 on", DialogOutcome::kInvalidAction,
            "script:1: set 3 on: control 3 (Sixteenth) is a radio; set works on check boxes (click 3)"},
        RefusedCase{"ArrowsOfACheckBox", "up 8", DialogOutcome::kInvalidAction,
                    "script:1: up 8: control 8 (Dotted) is a checkbox, not a pair of arrows"},
        RefusedCase{"AnswerWithoutBox", "answer yes", DialogOutcome::kInvalidAction,
                    "script:1: answer yes: no message box is waiting for an answer"},
        RefusedCase{"ScriptEndsWhileOpen", "click 3", DialogOutcome::kScriptEnded,
                    "no more actions while dialog 20128 was still open"},
        RefusedCase{"EmptyScript", "", DialogOutcome::kScriptEnded,
                    "no more actions while dialog 20128 was still open"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogManagerTest, HostClosesADialogThatIgnoresCancel) {
  // A procedure that ignores every message, command 2 included.
  probe_.handler = [](OpaqueCocoaWindow*, unsigned int, long) {};
  const Outcome run = Run("click 1");
  // After click 1 the host cancels with command 2; as the dialog stays open, the host closes the
  // window itself, leaving no window ordered and a result of 2.
  EXPECT_EQ(probe_.messages, (Strings{"init", "command 1", "command 2"}));
  EXPECT_EQ(run.result, 2);
  EXPECT_TRUE(run.report.dialogs.at(0).closedByHost);
  EXPECT_TRUE(appkit::Window::OrderedWindows().empty());
}

}  // namespace
