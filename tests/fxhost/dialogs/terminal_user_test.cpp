// The person at the terminal: the dialog drawn as text, slips refused and
// the input's end.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_functions.h"
#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/dialog_user.h"
#include "fxhost/dialogs/terminal_user.h"
#include "fxhost/dialogs/window_system.h"
#include "tests/fxhost/dialogs/dialog_fixture.h"

namespace {

using dialogtest::DialogManagerTest;
using dialogtest::kLayout;
using dialogtest::ProbeProcedure;
using dialogtest::Strings;
using dialogtest::V;
using fxhost::ControlKind;
using fxhost::DialogOutcome;
using fxhost::DialogRunReport;

// ---- The person at the terminal -------------------------------------------------------

TEST(TerminalDrawing, ShowsEveryControlWithItsState) {
  // The frame is given by its edges, left 10, top 40, right 110, bottom 90, and is drawn as a
  // corner and a size: 110 - 10 = 100 wide, 90 - 40 = 50 high.
  fxhost::DialogView view;
  view.id = 7;
  view.title = "Tempo";
  view.frame = fxhost::GlueFrame{10, 40, 110, 90};
  // The control whose id equals focus, here the number field 2, gets the "<- focus" mark in the
  // drawing.
  view.focus = 2;
  // Every control gets field 2 and the range 20..600, but only the arrows control shows them, as
  // "steps field 2 within 20..600".
  auto add = [&view](short id, ControlKind kind, const char* label, const char* text, bool on, bool visible,
                     const char* group) {
    fxhost::ControlView c;
    c.id = id;
    c.kind = kind;
    c.label = label;
    c.text = text;
    c.on = on;
    c.visible = visible;
    c.group = group;
    c.field = 2;
    c.min = 20;
    c.max = 600;
    view.controls.push_back(c);
  };
  add(9, ControlKind::kLabel, "Start:", "", false, true, "");
  add(2, ControlKind::kNumber, "Start tempo", "120", false, true, "");
  add(11, ControlKind::kArrows, "arrows", "", false, true, "");
  // Radios sharing the group "unit" are drawn under one "unit:" heading line, the one that is on
  // as (*) and the other as ( ).
  add(3, ControlKind::kRadio, "Quarter", "", true, true, "unit");
  add(4, ControlKind::kRadio, "Half", "", false, true, "unit");
  add(8, ControlKind::kCheckBox, "Dotted", "", true, true, "");
  // A disabled control keeps its mark, here [x] for a checked box, and gets "(disabled)" after it.
  view.controls.back().enabled = false;
  // A hidden control is still drawn, with "(hidden)"; a plain button takes single angle brackets
  // and the default button double ones.
  add(24, ControlKind::kButton, "Remove", "", false, false, "");
  view.controls.back().isDefault = false;
  add(1, ControlKind::kButton, "OK", "", false, true, "");
  view.controls.back().isDefault = true;
  EXPECT_EQ(fxhost::DrawDialog(view),
            "Dialog 7 \"Tempo\"  window at left 10, top 40, 100 x 50\n"
            "    9  Start:\n"
            "    2  [120]  Start tempo   <- focus\n"
            "   11  [up/down]  steps field 2 within 20..600\n"
            "       unit:\n"
            "    3  (*) Quarter\n"
            "    4  ( ) Half\n"
            "    8  [x] Dotted   (disabled)\n"
            "   24  < Remove >   (hidden)\n"
            "    1  << OK >>\n");
  // Each line of the box's text gets its own "| " line, and the answers 6 and 7 are offered as
  // "answer yes | answer no".
  EXPECT_EQ(fxhost::DrawMessageBox(fxhost::MessageBoxView{"Remove?\nAll of it.", 4, {6, 7}}),
            "+-- message ----------------------------------------\n"
            "| Remove?\n"
            "| All of it.\n"
            "+-- answer yes | answer no\n");
}

TEST_F(DialogManagerTest, TerminalUserRecoversFromSlipsAndEndsWithTheInput) {
  // Only a press of control 24 opens a message box; the procedure never ends the dialog itself, so
  // only the end of the input can end it.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) FX_SetDlgItemVal(dialog, 10, 3, 100, V);
    if (message == DLGMSG_COMMAND && id == 24) FX_AlertMessage(nullptr, 4, 0, "Remove?", V);
  };
  // Slips to recover from, in order: an unknown word, a request for help, a missing control whose
  // line loses its "click 4", a click followed by show, the box, a click refused while the box
  // waits, and its answer.
  std::istringstream in("clik 3\nhelp\nclick 99; click 4\nclick 5; show\nclick 24\nclick 1\nanswer no\n");
  std::ostringstream out;
  fxhost::TerminalUser user(in, out);
  fxhost::DialogRun session(user);
  // The result 2 and the closing "command 2" come from the host cancelling the dialog when the
  // input runs out, not from any click.
  EXPECT_EQ(FX_Dialog(kLayout, &ProbeProcedure, nullptr, 0, &probe_, V), 2);
  const DialogRunReport report = session.Report();
  // Slips were explained and the person went on; the end of the input cancelled.
  EXPECT_EQ(probe_.messages, (Strings{"init", "command 5", "command 24", "command 2"}));
  EXPECT_EQ(report.outcome, DialogOutcome::kScriptEnded);
  ASSERT_EQ(report.messageBoxes.size(), 1u);
  EXPECT_EQ(report.messageBoxes[0].answer, fxhost::kAnswerNo);
  const std::string text = out.str();
  for (const char* expected :
       {"Dialog 20128 \"Accel/Rit\"  window at left 500, top 318, 440 x 330\n",
        "error: terminal:1: 'clik 3': unknown action 'clik'", "  click ID        press a button",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message, written as two
        "error: terminal:3: click 99: dialog 20128 has no control 99\n(the rest of the line was not carried "
        "out)\n",
        "    5  (*) Quarter\n", "| Remove?\n", "answer> ",
        "error: terminal:6: click 1: the message box \"Remove?\" waits for answer yes or answer no\n",
        "(end of input)\n"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n---\n" << text;
  }
  // The dialog is drawn again only when asked to (show): not for the slips,
  // and not under the message box, which is drawn alone.
  std::vector<std::size_t> pictures;
  // Each "Dialog 20128" heading marks one full drawing: the first when the dialog opens, the
  // second for show.
  for (auto at = text.find("Dialog 20128"); at != std::string::npos; at = text.find("Dialog 20128", at + 1)) {
    pictures.push_back(at);
  }
  ASSERT_EQ(pictures.size(), 2u) << text;
  EXPECT_LT(text.find("  click ID"), pictures[1]);  // help came before the picture asked for
  EXPECT_LT(pictures[1], text.find("| Remove?"));
}

// A box with only an ok answer is acknowledged by the next action, which is then carried out:
// "click 2" ends the dialog, so the run completes instead of ending with the script.
TEST_F(DialogManagerTest, TerminalUserSaysWhenGoingOnAcknowledgesAMessage) {
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_COMMAND && id == 1) FX_AlertMessage(nullptr, 0, 0, "Same tempo.", V);
    if (message == DLGMSG_COMMAND && id == 2) FX_EndDialog(dialog, V);
  };
  std::istringstream in("click 1\nclick 2\n");
  std::ostringstream out;
  fxhost::TerminalUser user(in, out);
  fxhost::DialogRun session(user);
  EXPECT_EQ(FX_Dialog(kLayout, &ProbeProcedure, nullptr, 0, &probe_, V), 2);
  EXPECT_EQ(session.Report().outcome, DialogOutcome::kCompleted);
  const std::string text = out.str();
  EXPECT_NE(text.find("| Same tempo.\n+-- answer ok\nanswer> (message acknowledged)\n"), std::string::npos)
      << text;
}

// At the answer> prompt the word alone answers, when the box offers it; any
// other word there is refused with the box's answers named, and asked again.
TEST_F(DialogManagerTest, TerminalUserAnswersWithTheWordAloneAtTheAnswerPrompt) {
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_COMMAND && id == 24) FX_AlertMessage(nullptr, 4, 0, "Remove?", V);
    if (message == DLGMSG_COMMAND && id == 2) FX_EndDialog(dialog, V);
  };
  // "maybe" and "OK" are refused with the box's answers named; "  Yes " is taken after its spaces
  // are trimmed and its case folded, which the refusal quoting 'ok' in lower case also shows.
  std::istringstream in("click 24\nmaybe\nOK\n  Yes \nclick 2\n");
  std::ostringstream out;
  fxhost::TerminalUser user(in, out);
  fxhost::DialogRun session(user);
  EXPECT_EQ(FX_Dialog(kLayout, &ProbeProcedure, nullptr, 0, &probe_, V), 2);
  const DialogRunReport report = session.Report();
  EXPECT_EQ(report.outcome, DialogOutcome::kCompleted) << report.error;
  ASSERT_EQ(report.messageBoxes.size(), 1u);
  EXPECT_EQ(report.messageBoxes[0].answer, fxhost::kAnswerYes);
  const std::string text = out.str();
  for (const char* expected : {"error: 'maybe' does not answer this message box; it takes yes or no (type "
                               "the word, or answer yes)\n",
                               "error: 'ok' does not answer this message box; it takes yes or no"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n---\n" << text;
  }
}

}  // namespace
