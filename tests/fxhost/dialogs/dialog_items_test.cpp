// A running dialog's views and the host's item functions on them: values,
// focus, visibility and texts, and the trace of every dialog call.
#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_functions.h"
#include "fxhost/dialogs/dialog_layout.h"
#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/dialog_user.h"
#include "fxhost/host/host_state.h"
#include "platform/appkit_button.h"
#include "platform/appkit_range_controls.h"
#include "platform/appkit_text_field.h"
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
using dialogtest::Strings;
using dialogtest::V;
using fxhost::ControlKind;

// ---- The dialog's views ----------------------------------------------------------------

// Each control of the layout is a view of its kind at the layout's place; the
// user's actions and the host functions work on those views.
TEST_F(DialogManagerTest, ControlsAreViewsWhereTheLayoutPutsThem) {
  // Layout 20128 is the fixture's default; each of its controls is checked against the view the
  // host built for it.
  const fxhost::DialogLayout& layout = *fxhost::FindDialogLayout(kLayout);
  std::vector<std::string> mismatches;
  // The handler gets init and every command; id is the command's param1.
  probe_.handler = [&](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    auto* window = appkit::Window::FromHandle(dialog);
    // The layout's window is 330 high: a 308-point content area under the title bar.
    const double content_height = window->ContentView().Frame().size.height;
    EXPECT_EQ(content_height, 308);
    if (message == DLGMSG_INIT) {
      for (const fxhost::ControlSpec& spec : layout.controls) {
        auto* view = static_cast<appkit::View*>(FX_GetDlgCntl(dialog, spec.id, V));
        // Numbers and labels are text fields, arrows are steppers, and every other kind is an
        // NSButton.
        const char* expected = spec.kind == ControlKind::kNumber || spec.kind == ControlKind::kLabel
                                   ? "NSTextField"
                               : spec.kind == ControlKind::kArrows ? "NSStepper"
                                                                   : "NSButton";
        // The layout measures from the content's top down, AppKit frames from the bottom up, so y
        // = content height - top - control height.
        const appkit::Rect frame =
            MakeRect(spec.frame.left, content_height - spec.frame.top - spec.frame.height, spec.frame.width,
                     spec.frame.height);
        // Collects ids rather than failing at the first, so one run reports every control that
        // differs.
        if (view == nullptr || view->ClassName() != expected || view->Tag() != spec.id ||
            view->Superview() != &window->ContentView() || !(view->Frame() == frame)) {
          mismatches.push_back(std::to_string(spec.id));
        }
      }
      // An unknown id and a null window both give null.
      EXPECT_EQ(FX_GetDlgCntl(dialog, 99, V), nullptr);
      EXPECT_EQ(FX_GetDlgCntl(nullptr, 10, V), nullptr);
      // Control 10 at [20, 36, 70, 22]: y = 308 - 36 - 22.
      EXPECT_EQ(static_cast<appkit::View*>(FX_GetDlgCntl(dialog, 10, V))->Frame(), MakeRect(20, 250, 70, 22));
      // Turns radio 5 on with value kind 2, so the later click on radio 4 shows whether it clears
      // 5.
      FX_SetDlgItemVal(dialog, 5, 2, 1, V);
      return;
    }
    // Only command 2, the script's last click, does the checks; earlier commands return at once.
    if (id != 2) return;
    auto* radio4 = static_cast<appkit::Button*>(FX_GetDlgCntl(dialog, 4, V));
    auto* radio5 = static_cast<appkit::Button*>(FX_GetDlgCntl(dialog, 5, V));
    auto* field = static_cast<appkit::TextField*>(FX_GetDlgCntl(dialog, 10, V));
    EXPECT_EQ(radio4->State(), 1);  // the user's click
    EXPECT_EQ(radio5->State(), 0);  // set by the plug-in, then deselected by the click on 4
    EXPECT_EQ(field->StringValue(), u"77");
    // Typing into field 10 leaves it as the window's first responder.
    EXPECT_EQ(window->FirstResponder(), field);
    // Control 1 is the default button, so Return is its key equivalent.
    EXPECT_EQ(static_cast<appkit::Button*>(FX_GetDlgCntl(dialog, 1, V))->KeyEquivalent(), u"\r");
    EXPECT_EQ(static_cast<appkit::Stepper*>(FX_GetDlgCntl(dialog, 11, V))->MaxValue(), 600);
    FX_EndDialog(dialog, V);
  };
  // SetUp cleared the trace, so it holds only this run's calls.
  fxhost::SetHostCallTrace(true);
  Run("click 4; type 10 77; click 2");
  EXPECT_EQ(mismatches, Strings{});
  // The trace names the view's class, or why there is none.
  const Strings& trace = fxhost::HostCallTrace();
  // Searched for rather than compared whole, since the run makes many other traced calls.
  for (const char* line :
       {"FX_GetDlgCntl(dialog 20128, 10, 0x1B200000) -> NSTextField",
        "FX_GetDlgCntl(dialog 20128, 99, 0x1B200000) -> null (dialog 20128 has no control 99)",
        "FX_GetDlgCntl(null, 10, 0x1B200000) -> null (not an open dialog)"}) {
    EXPECT_NE(std::find(trace.begin(), trace.end(), line), trace.end()) << line;
  }
}

// Controls disabled at init refuse script actions: the run reports an error naming the script line
// and the action, and no command reaches the handler.
TEST_F(DialogManagerTest, DisabledControlsRefuseTheUser) {
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) {
      FX_EnableDlgItem(dialog, 1, 0, V);
      FX_EnableDlgItem(dialog, 11, 0, V);
    }
    if (id == 3) FX_EnableDlgItem(dialog, 1, 1, V);
    if (id == 1 || id == 2) FX_EndDialog(dialog, V);
  };
  const Outcome run = Run("click 1");
  EXPECT_EQ(run.report.error, "script:1: click 1: control 1 (OK) is disabled");
  // The last view keeps each control's enabled state as the user saw it.
  const fxhost::ControlView& ok = LastView().controls.back();
  EXPECT_EQ(ok.id, 1);
  EXPECT_FALSE(ok.enabled);
  // Up on field 10 acts through its arrows 11, which init disabled, so the error names the arrows.
  EXPECT_EQ(Run("up 10").report.error, "script:1: up 10: the arrows 11 (Start tempo arrows) are disabled");
  // A fresh Probe drops the messages and handle of the earlier runs.
  probe_ = Probe{};
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) FX_EnableDlgItem(dialog, 1, 0, V);
    if (id == 3) FX_EnableDlgItem(dialog, 1, 1, V);
    if (id == 1) FX_EndDialog(dialog, V);
  };
  // Command 3 enables OK again, so the second click reaches it and FX_Dialog returns 1.
  EXPECT_EQ(Run("click 3; click 1").result, 1);  // enabled again, OK takes the click
}

// The picture is of the dialog as the user last saw it: after the last action
// the user took, not after what the plug-in did when the dialog closed.
TEST_F(DialogManagerTest, ReportKeepsThePictureTheUserLastSaw) {
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) FX_ShowHideDlgItem(dialog, 24, 0, V);
    if (id == 1) {
      // Set after the user's last action, so 999 must not be in the picture.
      FX_SetDlgItemVal(dialog, 10, 3, 999, V);
      FX_EndDialog(dialog, V);
    }
  };
  const Outcome run = Run("type 10 77; click 1", kLayout, fxhost::DialogRunOptions{.keepPictures = true});
  const std::string& picture = run.report.dialogs.at(0).picture;
  EXPECT_EQ(picture.rfind("<svg ", 0), 0u) << picture;
  EXPECT_NE(picture.find(">77</text>"), std::string::npos);
  EXPECT_EQ(picture.find(">999</text>"), std::string::npos);
  EXPECT_EQ(picture.find(">Remove</text>"), std::string::npos);  // hidden: left out
  EXPECT_NE(picture.find(">Cancel</text>"), std::string::npos);

  // Without being asked, a session keeps no pictures; a dialog ended before
  // it was shown has none.
  EXPECT_EQ(Run("type 10 77; click 1").report.dialogs.at(0).picture, "");
  // Ending the dialog at init closes it before it is shown, so no picture is taken.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long) {
    if (message == DLGMSG_INIT) FX_EndDialog(dialog, V);
  };
  EXPECT_EQ(Run("", kLayout, fxhost::DialogRunOptions{.keepPictures = true}).report.dialogs.at(0).picture,
            "");
}

// ---- Values, focus, visibility and texts ------------------------------------------

TEST_F(DialogManagerTest, ValueKindsReadAndWriteTheirControlsOnly) {
  std::vector<int> reads;
  probe_.handler = [&reads](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) {
      // Value kinds 1 and 2 both set buttons; field 10 takes a negative number through kind 3.
      FX_SetDlgItemVal(dialog, 3, 2, 1, V);
      FX_SetDlgItemVal(dialog, 4, 2, 1, V);  // setting a radio button does not touch its group
      FX_SetDlgItemVal(dialog, 8, 1, 5, V);  // any nonzero value turns a check box on
      FX_SetDlgItemVal(dialog, 10, 3, -250, V);
      FX_SetDlgItemVal(dialog, 19, 1, 1, V);  // wrong kind: nothing
      FX_SetDlgItemVal(dialog, 17, 3, 1, V);  // wrong kind: nothing
      FX_SetDlgItemVal(dialog, 99, 3, 1, V);  // no such control
      FX_SetDlgItemVal(nullptr, 10, 3, 1, V);
      return;
    }
    if (id != 2) return;
    // Reads in order: buttons 3, 4 and 8 give 1 under kind 1 or 2; field 10 gives -250; field 19
    // gives 77; a mismatched kind, button 1 under kind 2, an unknown control, kind 0 and a null
    // window each give 0.
    for (auto [item, kind] : std::vector<std::pair<short, short>>{{3, 2},
                                                                  {4, 2},
                                                                  {3, 1},
                                                                  {8, 1},
                                                                  {8, 2},
                                                                  {17, 2},
                                                                  {10, 3},
                                                                  {19, 3},
                                                                  {10, 1},
                                                                  {3, 3},
                                                                  {1, 2},
                                                                  {99, 3},
                                                                  {3, 0}}) {
      reads.push_back(FX_GetDlgItemVal(dialog, item, kind, V));
    }
    reads.push_back(FX_GetDlgItemVal(nullptr, 3, 2, V));
    FX_EndDialog(dialog, V);
  };
  // The typed text has a leading space and a unit after the number; field 19 still reads 77.
  Run("type 19 \" 77 bpm\"; click 2");
  EXPECT_EQ(reads, (std::vector<int>{1, 1, 1, 1, 1, 0, -250, 77, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DialogManagerTest, FocusTextsAndMeasurementValuesShowInTheDialog) {
  std::vector<double> numbers;
  probe_.handler = [&numbers](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) {
      FX_SetDlgString(dialog, 9, "Beginning:", V);
      FX_SetDlgString(dialog, 10, "caf\x8E", V);  // not UTF-8: read as Mac OS Roman
      FX_SetDlgString(dialog, 24, nullptr, V);
      // The value is set with 0 as third argument and read with 1; both show 12.25 here.
      FX_SetDlgItemUser(dialog, 19, 0, 12.25, V);
      FX_SetDlgFocus(dialog, 19, V);
      return;
    }
    if (id == 3) {
      double value = -1;
      FX_GetDlgItemUser(dialog, 19, 1, &value, V);
      numbers.push_back(value);
      FX_GetDlgItemUser(dialog, 3, 1, &value, V);  // not a field: 0
      numbers.push_back(value);
      FX_GetDlgItemUser(dialog, 19, 1, nullptr, V);
      // An infinite value is refused, so the field keeps 12.25.
      FX_SetDlgItemUser(dialog, 19, 0, std::numeric_limits<double>::infinity(), V);  // refused
      FX_ShowHideDlgItem(dialog, 19, 0, V);  // the focused field goes: so does the focus
      FX_SetDlgFocus(dialog, 19, V);         // a hidden control cannot take it
    }
    if (id == 8) FX_ShowHideDlgItem(dialog, 19, 1, V);
    if (id == 2) FX_EndDialog(dialog, V);
  };
  Run("click 3; click 8; click 2");
  // Each view is what the user saw when acting: the first before click 3's handler ran, the second
  // after it hid field 19 and lost the focus, the third after click 8 showed the field again.
  ASSERT_EQ(user_->dialogs.size(), 3u);
  const fxhost::DialogView& first = user_->dialogs[0];
  EXPECT_EQ(Look(first, 9), "Beginning:");
  EXPECT_EQ(Look(first, 10), "caf\xC3\xA9");
  // A null string leaves the control's text as the layout gave it.
  EXPECT_EQ(Look(first, 24), "Remove");
  EXPECT_EQ(Look(first, 19), "12.25");
  EXPECT_EQ(first.focus, 19);
  EXPECT_EQ(numbers, (std::vector<double>{12.25, 0}));
  EXPECT_EQ(Look(user_->dialogs[1], 19), "hidden 12.25");
  EXPECT_EQ(user_->dialogs[1].focus, 0);
  EXPECT_EQ(Look(user_->dialogs[2], 19), "12.25");
}

// After the run the handle names a closed dialog; calls on it, or on null, are traced as not open
// and return 0 or do nothing.
TEST_F(DialogManagerTest, CallsForClosedOrUnknownWindowsDoNothing) {
  Run("click 2");
  OpaqueCocoaWindow* stale = probe_.handle;
  ASSERT_NE(stale, nullptr);
  fxhost::SetHostCallTrace(true);
  // Each of the four calls is counted once, though none acts.
  const std::uint64_t before = fxhost::HostCallCount();
  FX_SetDlgItemVal(stale, 10, 3, 5, V);
  EXPECT_EQ(FX_GetDlgItemVal(stale, 10, 3, V), 0);
  FX_EndDialog(stale, V);
  FX_SetDlgFocus(nullptr, 10, V);
  EXPECT_EQ(fxhost::HostCallCount(), before + 4);
  EXPECT_EQ(fxhost::HostCallTrace(),
            (Strings{"FX_SetDlgItemVal(unknown window, 10, 3, 5, 0x1B200000) (not an open dialog)",
                     "FX_GetDlgItemVal(unknown window, 10, 3, 0x1B200000) -> 0 (not an open dialog)",
                     "FX_EndDialog(unknown window, 0x1B200000) (not an open dialog)",
                     "FX_SetDlgFocus(null, 10, 0x1B200000) (not an open dialog)"}));
}

// Every dialog call the plug-in makes is traced in order, strings escaped and a mismatched kind
// explained, and FX_Dialog itself comes last, when it returns.
TEST_F(DialogManagerTest, TracesEveryDialogCall) {
  fxhost::SetHostCallTrace(true);
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) FX_SetDlgItemVal(dialog, 10, 3, 100, V);
    if (id == 1) {
      FX_GetDlgItemVal(dialog, 10, 3, V);
      FX_SetDlgFocus(dialog, 10, V);
      FX_GetDlgItemVal(dialog, 10, 1, V);
      FX_AlertMessage(nullptr, 0, 0, "Say \"hi\"", V);
      FX_EndDialog(dialog, V);
    }
  };
  Run("click 1");
  EXPECT_EQ(
      fxhost::HostCallTrace(),
      (Strings{
          "FX_SetDlgItemVal(dialog 20128, 10, 3, 100, 0x1B200000)",
          "FX_GetDlgItemVal(dialog 20128, 10, 3, 0x1B200000) -> 100",
          "FX_SetDlgFocus(dialog 20128, 10, 0x1B200000)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line of the trace, written as two
          "FX_GetDlgItemVal(dialog 20128, 10, 1, 0x1B200000) -> 0 (value kind 1 does not fit control 10, "
          "a number)",
          "FX_AlertMessage(null, 0x0, 0, \"Say \\\"hi\\\"\", 0x1B200000) -> 1",
          "FX_EndDialog(dialog 20128, 0x1B200000)",
          "FX_Dialog(20128, procedure, null, 0x3001, data, 0x1B200000) -> 1"}));
}

}  // namespace
