// Message boxes, in a dialog and outside one, and nested dialogs: they ask
// the dialog's user.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_functions.h"
#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/dialog_user.h"
#include "tests/fxhost/dialogs/dialog_fixture.h"
#include "tests/support/watching_user.h"

namespace {

using dialogtest::DialogManagerTest;
using dialogtest::kLayout;
using dialogtest::Outcome;
using dialogtest::Probe;
using dialogtest::ProbeProcedure;
using dialogtest::Strings;
using dialogtest::V;
using dialogtest::WatchingUser;
using fxhost::DialogOutcome;
using fxhost::DialogRunReport;

// ---- Message boxes ----------------------------------------------------------------

struct BoxCase {
  // style goes to FX_AlertMessage, answer is the value the box must return, source says who gave
  // that answer, and outcome is what the report must show.
  const char* name;
  unsigned short style;
  const char* script;
  short answer;
  fxhost::AnswerSource source;
  DialogOutcome outcome;
  Strings commands;  // after init
  friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture supplies probe_, user_ and Run; the parameter supplies one box case.
class MessageBox : public DialogManagerTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBox, AsksTheSameUser) {
  const BoxCase& c = GetParam();
  std::vector<short> answers;
  // Command 24 opens one message box from inside the dialog's command handling and keeps its
  // return value; command 1 or 2 ends the dialog; init and other messages are ignored.
  probe_.handler = [&](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message != DLGMSG_COMMAND) return;
    if (id == 24) answers.push_back(FX_AlertMessage(nullptr, c.style, 0, "Sure?", V));
    if (id == 1 || id == 2) FX_EndDialog(dialog, V);
  };
  const Outcome run = Run(c.script);
  EXPECT_EQ(run.report.outcome, c.outcome) << run.report.error;
  EXPECT_EQ(answers, std::vector<short>{c.answer});
  // The report keeps exactly one box, with the text and style sent and the answer returned.
  ASSERT_EQ(run.report.messageBoxes.size(), 1u);
  EXPECT_EQ(run.report.messageBoxes[0].text, "Sure?");
  EXPECT_EQ(run.report.messageBoxes[0].style, c.style);
  EXPECT_EQ(run.report.messageBoxes[0].answer, c.answer);
  EXPECT_EQ(run.report.messageBoxes[0].source, c.source);
  Strings commands = c.commands;
  // Every run starts with init, so it is put before the case's commands.
  commands.insert(commands.begin(), "init");
  EXPECT_EQ(probe_.messages, commands);
  ASSERT_FALSE(user_->boxes.empty());
  // The user was offered exactly the answers MessageBoxAnswers gives for the style.
  EXPECT_EQ(user_->boxes[0].answers, fxhost::MessageBoxAnswers(c.style));
  // No case leaves actions unused, including those that end in an error, so a refused action still
  // counts as taken.
  EXPECT_TRUE(run.report.unusedActions.empty());
}

using fxhost::AnswerSource;
// Yes/no boxes return 6 for yes and 7 for no. Styles 0 and 0x40 give a box whose one answer, 1, is
// taken as given by the next action or the script's end. When a box with a choice gets no valid
// answer, the host answers for the user, 7 for style 4 and 2 for style 3, then ends the dialog
// with command 2, so YesNoWithoutAnswer's click 1 never reaches the dialog.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBox,
                         ::testing::Values(BoxCase{"YesNoAnsweredYes",
                                                   4,
                                                   "click 24; answer yes; click 1",
                                                   6,
                                                   AnswerSource::kUser,
                                                   DialogOutcome::kCompleted,
                                                   {"command 24", "command 1"}},
                                           BoxCase{"YesNoAnsweredNo",
                                                   4,
                                                   "click 24; answer no; click 2",
                                                   7,
                                                   AnswerSource::kUser,
                                                   DialogOutcome::kCompleted,
                                                   {"command 24", "command 2"}},
                                           BoxCase{"OkAcknowledgedByTheNextAction",
                                                   0x40,
                                                   "click 24; click 1",
                                                   1,
                                                   AnswerSource::kAutomatic,
                                                   DialogOutcome::kCompleted,
                                                   {"command 24", "command 1"}},
                                           BoxCase{"OkAnsweredExplicitly",
                                                   0,
                                                   "click 24; answer ok; click 1",
                                                   1,
                                                   AnswerSource::kUser,
                                                   DialogOutcome::kCompleted,
                                                   {"command 24", "command 1"}},
                                           BoxCase{"OkAcknowledgedAtTheScriptsEnd",
                                                   0,
                                                   "click 24",
                                                   1,
                                                   AnswerSource::kAutomatic,
                                                   DialogOutcome::kScriptEnded,
                                                   {"command 24", "command 2"}},
                                           BoxCase{"OkCancelAnsweredCancel",
                                                   1,
                                                   "click 24; answer cancel; click 2",
                                                   2,
                                                   AnswerSource::kUser,
                                                   DialogOutcome::kCompleted,
                                                   {"command 24", "command 2"}},
                                           BoxCase{"YesNoWithoutAnswer",
                                                   4,
                                                   "click 24; click 1",
                                                   7,
                                                   AnswerSource::kHost,
                                                   DialogOutcome::kInvalidAction,
                                                   {"command 24", "command 2"}},
                                           BoxCase{"YesNoAtTheScriptsEnd",
                                                   4,
                                                   "click 24",
                                                   7,
                                                   AnswerSource::kHost,
                                                   DialogOutcome::kScriptEnded,
                                                   {"command 24", "command 2"}},
                                           BoxCase{"AnswerItHasNoButtonFor",
                                                   4,
                                                   "click 24; answer ok",
                                                   7,
                                                   AnswerSource::kHost,
                                                   DialogOutcome::kInvalidAction,
                                                   {"command 24", "command 2"}},
                                           BoxCase{"YesNoCancelWithoutAnswer",
                                                   3,
                                                   "click 24",
                                                   2,
                                                   AnswerSource::kHost,
                                                   DialogOutcome::kScriptEnded,
                                                   {"command 24", "command 2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogManagerTest, MessageBoxErrorsSayWhatTheBoxWaitsFor) {
  // All three runs below reuse this handler: command 24 opens a yes/no box reading 'Remove?',
  // command 2 ends the dialog.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_COMMAND && id == 24) FX_AlertMessage(nullptr, 4, 0, "Remove?", V);
    if (message == DLGMSG_COMMAND && id == 2) FX_EndDialog(dialog, V);
  };
  // An answer the box has no button for is refused with the answers it does have.
  EXPECT_EQ(Run("click 24; answer ok").report.error,
            "script:1: answer ok: the message box has no ok button (answer yes or answer no)");
  EXPECT_EQ(Run("click 24\nclick 2").report.error,
            "script:2: click 2: the message box \"Remove?\" waits for answer yes or answer no");
  // When the script runs out, the message has no place and says the box was still waiting.
  EXPECT_EQ(Run("click 24").report.error,
            "no more actions while the message box \"Remove?\" waited for answer yes or answer no");
}

TEST_F(DialogManagerTest, MessageBoxOutsideADialogAndInUtf16) {
  // A session with no dialog open: the box is put to the user directly and the report still
  // records it.
  WatchingUser user("answer no");
  fxhost::DialogRun session(user);
  const unsigned short text[] = {u'N', 0x00E9, u'?', 0};
  // The UTF-16 text is zero-terminated; the report holds it as UTF-8, so 0x00E9 comes back as the
  // two bytes C3 A9.
  EXPECT_EQ(FX_AlertMessage_UTF16(nullptr, 4, 0, text, V), 7);
  // Nothing more to do: a box that only informs is acknowledged.
  EXPECT_EQ(FX_AlertMessage(nullptr, 0x1040, 0, "Select first.", V), 1);
  const DialogRunReport report = session.Report();
  ASSERT_EQ(report.messageBoxes.size(), 2u);
  EXPECT_EQ(report.messageBoxes[0].text, "N\xC3\xA9?");
  EXPECT_EQ(report.messageBoxes[0].source, fxhost::AnswerSource::kUser);
  EXPECT_EQ(report.messageBoxes[1].text, "Select first.");
  EXPECT_EQ(report.messageBoxes[1].source, fxhost::AnswerSource::kAutomatic);
  // With no dialog opened and every action used, the outcome is completed and the user saw no
  // dialog.
  EXPECT_EQ(report.outcome, DialogOutcome::kCompleted);
  EXPECT_TRUE(user.dialogs.empty());
}

TEST_F(DialogManagerTest, NestedDialogAsksTheSameUser) {
  // inner records the nested dialog's messages apart from the outer one's.
  Probe inner;
  probe_.handler = [&inner](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_COMMAND && id == 24) {
      // The nested dialog runs on the same layout with the outer dialog as its parent, and
      // FX_Dialog returns only when it ends, here with 1.
      EXPECT_EQ(FX_Dialog(kLayout, &ProbeProcedure, dialog, 0, &inner, V), 1);
    }
    if (message == DLGMSG_COMMAND && id == 2) FX_EndDialog(dialog, V);
  };
  // One script drives both dialogs in order: click 3 and click 1 reach the inner one while it is
  // open, click 4 and click 2 the outer one after it returns.
  const Outcome run = Run("click 24; click 3; click 1; click 4; click 2");
  EXPECT_EQ(inner.messages, (Strings{"init", "command 3", "command 1"}));
  EXPECT_EQ(probe_.messages, (Strings{"init", "command 24", "command 4", "command 2"}));
  ASSERT_EQ(run.report.dialogs.size(), 2u);
  EXPECT_EQ(run.report.dialogs[0].result, 1);  // the inner one ended first
  EXPECT_EQ(run.report.dialogs[1].result, 2);
}

TEST_F(DialogManagerTest, ActionsLeftOverAreReported) {
  // Click 2 ends the dialog, so click 1 and the next line's type are left over; each keeps its
  // place and its normalised text.
  const Outcome run = Run("click 2; click 1\ntype 10 5");
  Strings unused;
  for (const auto& action : run.report.unusedActions) unused.push_back(action.where + " " + action.Text());
  EXPECT_EQ(unused, (Strings{"script:1 click 1", "script:2 type 10 5"}));
  // Leftover actions do not change the outcome.
  EXPECT_EQ(run.report.outcome, DialogOutcome::kCompleted);
}

}  // namespace
