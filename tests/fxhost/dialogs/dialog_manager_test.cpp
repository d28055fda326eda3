// fxhost's dialog manager, its layouts, its script language and its window
// placement, driven the way a plug-in drives them: through the exported host
// functions, with a dialog procedure of the test's own.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_functions.h"
#include "fxhost/dialogs/dialog_layout.h"
#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/dialog_user.h"
#include "fxhost/dialogs/terminal_user.h"
#include "fxhost/dialogs/window_system.h"
#include "fxhost/host/host_state.h"
#include "platform/appkit_button.h"
#include "platform/appkit_range_controls.h"
#include "platform/appkit_text_field.h"
#include "platform/appkit_window.h"
#include "tests/support/watching_user.h"

namespace appkit {
// Placed in appkit's namespace so that argument-dependent lookup finds it, and gtest prints a Rect
// in failures as (x, y, width, height) instead of raw bytes.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
}  // namespace appkit

namespace fxhost {
// Likewise for GlueFrame, printed as its four edges, so frame mismatches in the dialog reports
// read as numbers.
void PrintTo(const GlueFrame& f, std::ostream* os) {
  *os << "{left " << f.left << ", top " << f.top << ", right " << f.right << ", bottom " << f.bottom << "}";
}
}  // namespace fxhost

namespace {

using appkit::MakeRect;
using dialogtest::Look;
using dialogtest::WatchingUser;
using fxhost::ControlKind;
using fxhost::DialogOutcome;
using fxhost::DialogRunReport;

// Passed as the last argument of every host call in this file.
constexpr int V = PDK_INTERFACE_VERSION;
// The layout most tests run. Its title is "Accel/Rit" and its window is 440 x 330. The tests use
// controls 1 OK, 2 Cancel, 3 to 5 and 22 radios, 8 and 17 check boxes, 9 a label, 10 and 19 number
// fields with arrows 11 and 20, and 24 the Remove button.
constexpr short kLayout = 20128;
using Strings = std::vector<std::string>;

// ---- A dialog procedure that records its messages --------------------------

// What the test's procedure does: it records every message and hands it to
// the test's handler, if any; without one it ends the dialog on commands 1
// and 2, as dialogs do.
struct Probe {
  // One entry per call of the procedure, in arrival order: "init" for DLGMSG_INIT, "command N" for
  // anything else.
  std::vector<std::string> messages;  // "init", "command 3"
  // When set, it replaces the default ending on commands 1 and 2, so a handler that never calls
  // FX_EndDialog leaves the dialog open.
  std::function<void(OpaqueCocoaWindow*, unsigned int, long)> handler;
  // Overwritten at init with the window's visibility at that moment; a probe that never sees init
  // keeps true.
  bool visibleAtInit = true;
  // The last window handle the procedure saw. It is kept after the dialog closes, so a test can
  // make calls with a stale handle.
  OpaqueCocoaWindow* handle = nullptr;
};

// Matches the host's dialog procedure signature. data is the pointer passed as the fifth argument
// of FX_Dialog, here always a Probe.
bool ProbeProcedure(OpaqueCocoaWindow* dialog, unsigned int message, long param1, long param2, void* data) {
  auto* probe = static_cast<Probe*>(data);
  probe->handle = dialog;
  // Every message in these tests is expected with a zero second parameter; a nonzero one fails the
  // running test.
  EXPECT_EQ(param2, 0);
  if (message == DLGMSG_INIT) {
    probe->messages.push_back("init");
    // FromHandle turns the opaque handle back into the platform window so its visibility can be
    // read while the dialog initialises.
    probe->visibleAtInit = appkit::Window::FromHandle(dialog)->IsVisible();
  } else {
    probe->messages.push_back("command " + std::to_string(param1));
  }
  // The message is recorded before the handler runs. A handler that ends the dialog or opens a box
  // still leaves its own message in the list first.
  if (probe->handler) {
    probe->handler(dialog, message, param1);
  } else if (message == DLGMSG_COMMAND && (param1 == 1 || param1 == 2)) {
    FX_EndDialog(dialog, V);
  }
  // Returns true for every message, so the tests never exercise a procedure that declines one.
  return true;
}

// Pairs FX_Dialog's return value with the session's report of the same run.
struct Outcome {
  short result = 0;
  DialogRunReport report;
};

class DialogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Placement expectations depend on the screens, so each test starts from the default window
    // system. A failure to apply it stops the test.
    ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}));
    // Tracing is global host state; it is switched off and cleared so one test's calls never
    // appear in another's trace.
    fxhost::SetHostCallTrace(false);
    fxhost::ClearHostCallTrace();
  }
  // Repeats the reset, so a test that turned tracing on does not leave it on for the next fixture.
  void TearDown() override {
    fxhost::SetHostCallTrace(false);
    fxhost::ClearHostCallTrace();
  }

  // Runs the layout's dialog with the probe's procedure and a script.
  Outcome Run(const std::string& script, short id = kLayout, fxhost::DialogRunOptions options = {}) {
    // Assigning a new WatchingUser destroys the previous run's user. After Run, user_ and LastView
    // describe only that run.
    user_ = std::make_unique<WatchingUser>(script);
    // The session lives only for this call. Constructing a DialogRun while another exists throws,
    // as WithoutSessionNothingIsShown shows, so it must be gone before the next Run.
    fxhost::DialogRun session(*user_, options);
    Outcome outcome;
    // The parent is null. The fourth argument 0x3001 reappears verbatim in the host call trace,
    // and probe_'s address travels to ProbeProcedure as its data.
    outcome.result = FX_Dialog(id, &ProbeProcedure, nullptr, 0x3001, &probe_, V);
    // The report is read while session is still alive, before it is destroyed at the end of this
    // function.
    outcome.report = session.Report();
    return outcome;
  }
  // The dialog as the user saw it last.
  const fxhost::DialogView& LastView() {
    // The static empty view gives a reference that outlives the call when the user saw no dialog;
    // the EXPECT still flags that case.
    EXPECT_FALSE(user_->dialogs.empty());
    static const fxhost::DialogView kNone;
    return user_->dialogs.empty() ? kNone : user_->dialogs.back();
  }

  // Outlives each Run. Tests that run twice with different handlers reset it by assigning Probe{},
  // which also clears the messages.
  Probe probe_;
  // Held by pointer so each Run can replace it with a user reading a new script.
  std::unique_ptr<WatchingUser> user_;
};

// ---- Layouts ---------------------------------------------------------------------

TEST(DialogLayout, ReadsAllKeysOfAControl) {
  // The arrows (control 3) start at left 50, exactly where field 2 ends (10 + 40), so frames that
  // share an edge must not count as overlapping.
  const auto result =
      fxhost::ParseDialogLayout(R"({"dialog": 7, "title": "T", "size": {"width": 100.5, "height": 80},
    "controls": [{"id": 2, "kind": "number", "label": "N", "text": "5", "frame": [10, 8.5, 40, 22]},
                 {"id": 3, "kind": "arrows", "label": "A", "field": 2, "min": -4, "max": 9, "step": 3,
                  "frame": [50, 8.5, 15, 22]},
                 {"id": 1, "kind": "button", "label": "OK", "default": true, "frame": [0.5, 34, 100, 24]}]})",
                                "t.json");
  // The parse error, if any, is streamed into the failure so the refused place shows up.
  ASSERT_TRUE(result.ok()) << result.error();
  const fxhost::DialogLayout& layout = *result;
  EXPECT_EQ(layout.id, 7);
  EXPECT_EQ(layout.width, 100.5);
  EXPECT_EQ(layout.Find(2)->text, "5");
  // Both sides are pointers into the same layout, so equality means ArrowsOf found the very
  // control 3.
  EXPECT_EQ(layout.ArrowsOf(2), layout.Find(3));
  EXPECT_EQ(layout.Find(3)->min, -4);
  EXPECT_EQ(layout.Find(3)->step, 3);
  EXPECT_TRUE(layout.Find(1)->isDefault);
  // Sorting by id would put control 1 first and fail here.
  EXPECT_EQ(layout.controls[0].id, 2);  // the order shown is the order written
  // Touching edges (the field's right edge at 50 is the arrows' left edge)
  // and a control that reaches the content's bottom (34 + 24 = 80 - 22) are fine.
  EXPECT_EQ(layout.Find(3)->frame, (fxhost::LayoutFrame{50, 8.5, 15, 22}));
  // 34 + 24 = 58 is exactly the content height 80 - 22, and 0.5 + 100 = 100.5 the width, so both
  // far edges may be reached.
  EXPECT_EQ(layout.Find(1)->frame, (fxhost::LayoutFrame{0.5, 34, 100, 24}));
}

// Name, input and expected message of one refusal; the input's first character chooses between an
// array of controls and a whole layout.
struct LayoutRefusal {
  const char* name;
  const char* controls;  // the "controls" array ("[...]"), or a whole layout ("{...}")
  const char* error;     // the whole message after "t.json: "
  friend void PrintTo(const LayoutRefusal& c, std::ostream* os) { *os << c.name; }
};

// Carries no state; only gives TEST_P its parameter type.
class DialogLayoutRefusal : public ::testing::TestWithParam<LayoutRefusal> {};

// Unless a case gives a whole layout, its controls lie in a window of 200 x
// 122 points, whose content area is 200 x 100 under the 22-point title bar.
TEST_P(DialogLayoutRefusal, NamesPlaceAndReason) {
  const LayoutRefusal& c = GetParam();
  // A '{' passes the text through untouched. Otherwise the array becomes the "controls" of dialog
  // 7 in a 200 x 122 window, closed with a brace.
  const std::string text =
      c.controls[0] == '{'
          ? std::string(c.controls)
          : R"({"dialog": 7, "title": "T", "size": {"width": 200, "height": 122}, "controls": )" +
                std::string(c.controls) + "}";
  const auto result = fxhost::ParseDialogLayout(text, "t.json");
  ASSERT_FALSE(result.ok());
  // The parser prefixes its message with the name passed as the second argument, here "t.json: ".
  EXPECT_EQ(result.error(), std::string("t.json: ") + c.error);
}

// MissingControls uses height 30 so that the title-bar rule passes and the missing key is what
// fails. FrameOfThreeNumbers is refused at the frame as a whole, FrameWithAText at the element
// /frame/1. ArrowsOfALabel shows that "field" must name a number field, not just any control.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogLayoutRefusal,
    ::testing::Values(
        LayoutRefusal{
            "UnknownTopKey",
            R"!({"dialog": 7, "title": "T", "size": {"width": 1, "height": 1}, "controls": [], "x": 1})!",
            "/x: unknown key \"x\" for a dialog layout (expected one of: dialog, title, size, controls)"},
        LayoutRefusal{"MissingControls",
                      R"!({"dialog": 7, "title": "T", "size": {"width": 1, "height": 30}})!",
                      "top level: missing key \"controls\""},
        LayoutRefusal{"NoArea",
                      R"!({"dialog": 7, "title": "T", "size": {"width": 0, "height": 1}, "controls": []})!",
                      "/size/width: expected a positive number of points, found 0"},
        LayoutRefusal{"NoRoomBelowTheTitleBar",
                      R"!({"dialog": 7, "title": "T", "size": {"width": 10, "height": 22}, "controls": []})!",
                      "/size/height: the window needs more height than its 22-point title bar, found 22"},
        LayoutRefusal{"DialogIdZero",
                      R"!({"dialog": 0, "title": "T", "size": {"width": 1, "height": 1}, "controls": []})!",
                      "/dialog: expected an integer from 1 to 32767, found 0"},
        LayoutRefusal{"RepeatedKey", R"([{"id": 1, "kind": "button", "label": "A", "label": "B"}])",
                      "top level: key \"label\" appears twice in one object"},
        LayoutRefusal{"RepeatedId",
                      R"([{"id": 1, "kind": "button", "label": "A", "frame": [0, 0, 10, 10]},
                          {"id": 1, "kind": "label", "label": "B", "frame": [20, 0, 10, 10]}])",
                      "/controls/1/id: control id 1 is taken by /controls/0"},
        LayoutRefusal{
            "UnknownKind", R"([{"id": 1, "kind": "slider", "label": "A"}])",
            "/controls/0/kind: unknown control kind \"slider\" (expected one of: button, radio, checkbox, "
            "number, arrows, label)"},
        LayoutRefusal{
            "KeyOfAnotherKind", R"([{"id": 1, "kind": "button", "label": "A", "group": "g"}])",
            "/controls/0/group: unknown key \"group\" for a control of kind \"button\" (expected one of: "
            "id, kind, label, frame, default)"},
        LayoutRefusal{"RadioWithoutGroup",
                      R"([{"id": 1, "kind": "radio", "label": "A", "frame": [0, 0, 9, 9]}])",
                      "/controls/0: missing key \"group\""},
        LayoutRefusal{"MissingLabel", R"([{"id": 1, "kind": "checkbox"}])",
                      "/controls/0: missing key \"label\""},
        LayoutRefusal{"MissingFrame", R"([{"id": 1, "kind": "checkbox", "label": "A"}])",
                      "/controls/0: missing key \"frame\""},
        LayoutRefusal{"FrameOfThreeNumbers",
                      R"([{"id": 1, "kind": "label", "label": "A", "frame": [0, 0, 9]}])",
                      "/controls/0/frame: expected [left, top, width, height] in points, found an array"},
        LayoutRefusal{"FrameWithAText",
                      R"([{"id": 1, "kind": "label", "label": "A", "frame": [0, "0", 9, 9]}])",
                      "/controls/0/frame/1: expected [left, top, width, height] in points, found the string "
                      "\"0\""},
        LayoutRefusal{"FrameWithoutArea",
                      R"([{"id": 1, "kind": "label", "label": "A", "frame": [0, 0, 9, 0]}])",
                      "/controls/0/frame: a control needs a positive width and height, found 9 x 0"},
        // 150 + 60 = 210 reaches past the content's right edge at 200.
        LayoutRefusal{"PastTheRightEdge",
                      R"([{"id": 4, "kind": "button", "label": "A", "frame": [150, 10, 60, 20]}])",
                      "/controls/0/frame: control 4 at [150, 10, 60, 20] lies outside the content area of "
                      "200 x 100 points"},
        // 90 + 20 = 110 reaches below the content's bottom at 100 (the title bar takes 22 of 122).
        LayoutRefusal{"BelowTheContent",
                      R"([{"id": 4, "kind": "button", "label": "A", "frame": [10, 90, 60, 20]}])",
                      "/controls/0/frame: control 4 at [10, 90, 60, 20] lies outside the content area of "
                      "200 x 100 points"},
        LayoutRefusal{"LeftOfTheWindow",
                      R"([{"id": 4, "kind": "label", "label": "A", "frame": [-0.5, 10, 60, 20]}])",
                      "/controls/0/frame: control 4 at [-0.5, 10, 60, 20] lies outside the content area of "
                      "200 x 100 points"},
        // The second's left edge at 69 lies inside the first, which reaches 70.
        LayoutRefusal{
            "Overlapping",
            R"([{"id": 1, "kind": "button", "label": "A", "frame": [10, 10, 60, 20]},
                          {"id": 2, "kind": "button", "label": "B", "frame": [69, 29, 60, 20]}])",
            "/controls/1/frame: control 2 at [69, 29, 60, 20] overlaps control 1 at [10, 10, 60, 20] "
            "(/controls/0)"},
        LayoutRefusal{
            "ArrowsOfALabel",
            R"([{"id": 1, "kind": "label", "label": "A", "frame": [0, 0, 9, 9]},
                {"id": 2, "kind": "arrows", "label": "B", "field": 1, "min": 0, "max": 1, "frame": [10, 0, 9, 9]}])",
            "/controls/1/field: arrows 2 step control 1, which is not a number field of this dialog"},
        LayoutRefusal{"RangeUpsideDown",
                      R"([{"id": 1, "kind": "number", "label": "A", "frame": [0, 0, 9, 9]},
                          {"id": 2, "kind": "arrows", "label": "B", "field": 1, "min": 5, "max": 4,
                           "frame": [10, 0, 9, 9]}])",
                      "/controls/1/max: the range's maximum 4 lies below its minimum 5"},
        LayoutRefusal{"TwoPairsOfArrows",
                      R"([{"id": 1, "kind": "number", "label": "A", "frame": [0, 0, 9, 9]},
                          {"id": 2, "kind": "arrows", "label": "B", "field": 1, "min": 0, "max": 4,
                           "frame": [10, 0, 9, 9]},
                          {"id": 3, "kind": "arrows", "label": "C", "field": 1, "min": 0, "max": 4,
                           "frame": [20, 0, 9, 9]}])",
                      "/controls/2/field: number field 1 already has the arrows 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The broken-JSON case has no fixed message; it names a line and column.
TEST(DialogLayout, BrokenJsonNamesLineAndColumn) {
  const auto result = fxhost::ParseDialogLayout("{\n  \"dialog\": ,\n}", "t.json");
  ASSERT_FALSE(result.ok());
  // Only the prefix is fixed, so the column and the JSON parser's own wording may change without
  // failing.
  EXPECT_EQ(result.error().rfind("t.json: line 2, column ", 0), 0u) << result.error();
}

// ---- The script language ------------------------------------------------------

TEST(Script, ReadsEveryActionWithItsPlace) {
  // The script mixes what the parser must accept: upper and mixed case, ';' with and without
  // spaces, whole-line and trailing '#' comments, a blank line, quoted text with escaped quote and
  // backslash, and a '+' sign on a coordinate.
  const auto parsed = fxhost::ParseScript(
      "# a comment line\n"
      "CLICK 3; set 8 On ; type 10 12 ab   \n"
      "type 19 \"\"; type 19 \"a;b # \\\"c\\\" \\\\\"  # trailing comment\n"
      "\n"
      "up 11;down 19\n"
      "answer YES; answer cancel; move -20 +300\n",
      "s.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const std::vector<fxhost::UserAction>& actions = *parsed;
  Strings texts, places;
  // Text() gives the action back in its normal form; where names the file and line it came from.
  for (const auto& action : actions) {
    texts.push_back(action.Text());
    places.push_back(action.where);
  }
  // Text() lower-cases the words, drops the '+', keeps an unquoted text with its inner space ("12
  // ab"), and quotes a quoted text again with its escapes. Trailing spaces after "ab" are gone.
  EXPECT_EQ(texts, (Strings{"click 3", "set 8 on", "type 10 12 ab", "type 19 \"\"",
                            "type 19 \"a;b # \\\"c\\\" \\\\\"", "up 11", "down 19", "answer yes",
                            "answer cancel", "move -20 300"}));
  EXPECT_EQ(places, (Strings{"s.txt:2", "s.txt:2", "s.txt:2", "s.txt:3", "s.txt:3", "s.txt:5", "s.txt:5",
                             "s.txt:6", "s.txt:6", "s.txt:6"}));
  EXPECT_EQ(actions[4].text, "a;b # \"c\" \\");
  EXPECT_EQ(actions[7].answer, fxhost::kAnswerYes);
  // The parsed coordinates are signed integers; the '+' on 300 is accepted and dropped.
  EXPECT_EQ(actions[9].x, -20);
  EXPECT_EQ(actions[9].y, 300);
  // "On" in mixed case still sets on.
  EXPECT_TRUE(actions[1].on);
}

// A script that must be refused, with the whole message expected for it.
struct ScriptRefusal {
  const char* name;
  const char* script;
  const char* error;
  friend void PrintTo(const ScriptRefusal& c, std::ostream* os) { *os << c.name; }
};

class ScriptError : public ::testing::TestWithParam<ScriptRefusal> {};

// The file name "s" becomes the prefix of each message, as in "s:3:".
TEST_P(ScriptError, NamesLineAndMistake) {
  const auto parsed = fxhost::ParseScript(GetParam().script, "s");
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptError,
    ::testing::Values(
        ScriptRefusal{
            "UnknownAction", "click 1\n\nclik 2",
            "s:3: 'clik 2': unknown action 'clik' (expected click, set, type, up, down, answer or move)"},
        ScriptRefusal{"MissingId", "click", "s:1: 'click': missing arguments: click ID"},
        ScriptRefusal{"WordForId", "click ok",
                      "s:1: 'click ok': 'ok' is not a control id (a number from 1 to 32767)"},
        ScriptRefusal{"IdZero", "up 0", "s:1: 'up 0': '0' is not a control id (a number from 1 to 32767)"},
        ScriptRefusal{"IdTooLarge", "down 32768",
                      "s:1: 'down 32768': '32768' is not a control id (a number from 1 to 32767)"},
        ScriptRefusal{"ExtraWord", "click 1 2", "s:1: 'click 1 2': unexpected '2' (click ID)"},
        ScriptRefusal{"TypeWithoutText", "type 10",
                      "s:1: 'type 10': type needs a text: type ID TEXT (\"\" for an empty field)"},
        ScriptRefusal{"UnclosedQuote", "type 10 \"12",
                      "s:1: 'type 10 \"12': the quoted text has no closing '\"'"},
        ScriptRefusal{"TextAfterQuote", "type 10 \"12\" 3",
                      "s:1: 'type 10 \"12\" 3': unexpected '3' after the quoted text"},
        ScriptRefusal{"SetWithoutState", "set 8 yes", "s:1: 'set 8 yes': 'yes' is not a state (on or off)"},
        ScriptRefusal{
            "UnknownAnswer", "answer maybe",
            "s:1: 'answer maybe': 'maybe' is not an answer (ok, cancel, yes, no, abort, retry, ignore, "
            "tryagain, continue)"},
        ScriptRefusal{"MoveNotANumber", "move 1 x",
                      "s:1: 'move 1 x': 'x' is not a coordinate (a whole number of points)"},
        ScriptRefusal{"ShowInScript", "click 1; show",
                      "s:1: 'show': 'show' is for the terminal only; a script cannot use it"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike ParseScript, the terminal parser accepts show and help.
TEST(Script, TerminalLinesTakeShowAndHelp) {
  // The third argument is the line number the actions' place carries, giving "terminal:4".
  const auto parsed = fxhost::ParseTerminalLine("show; help; click 2", "terminal", 4);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  ASSERT_EQ(parsed->size(), 3u);
  EXPECT_EQ((*parsed)[0].kind, fxhost::ActionKind::kShow);
  EXPECT_EQ((*parsed)[1].kind, fxhost::ActionKind::kHelp);
  EXPECT_EQ((*parsed)[2].where, "terminal:4");
}

// ---- The window system ----------------------------------------------------------

struct Placement {
  // The case name, used for the test's name and by PrintTo.
  const char* name;
  // The screens in platform coordinates; the one at the origin carries the menu bar.
  std::vector<appkit::Rect> screens;
  // Menu bar height in points, taken from the top of the menu-bar screen before centring.
  double menuBar;
  // The dialog size asked of HostDialogFrame.
  double width, height;
  // The platform rectangle HostDialogFrame must return.
  appkit::Rect expected;
  friend void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }
};

class HostPlacement : public ::testing::TestWithParam<Placement> {
 protected:
  // Restores the default screens so the next test's placement is not measured on this case's
  // screens; the status is discarded.
  void TearDown() override { (void)fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}); }
};

TEST_P(HostPlacement, CentresOnTheMenuBarScreenBelowTheBar) {
  const Placement& c = GetParam();
  // The case's screens and menu bar replace the current configuration; a refusal stops the case.
  ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{c.screens, c.menuBar}));
  EXPECT_EQ(fxhost::HostDialogFrame(c.width, c.height), c.expected);
}

// OddMarginsRoundDown: margins 1001 / 2 and 549 / 2 round down to 500 and 274.
// MenuBarScreenListedSecond: the screen at the origin wins whatever its place in the list.
// NoScreenAtOriginUsesTheFirst, bar 0: 100 + (800 - 400) / 2 = 300 across and 100 + (600 - 200) /
// 2 = 300 up. LargerThanTheScreen: x stays at 0, while y = 200 - 22 - 300 = -122 puts the window's
// top at 178, just under the bar.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostPlacement,
    ::testing::Values(
        // 1440 - 440 = 1000 across: 500 each side; 900 - 22 - 330 = 548 below the bar: 274 above and below.
        Placement{"OneScreen", {MakeRect(0, 0, 1440, 900)}, 22, 440, 330, MakeRect(500, 274, 440, 330)},
        Placement{
            "OddMarginsRoundDown", {MakeRect(0, 0, 1441, 901)}, 22, 440, 330, MakeRect(500, 274, 440, 330)},
        Placement{"MenuBarScreenListedSecond",
                  {MakeRect(-1920, 100, 1920, 1080), MakeRect(0, 0, 1440, 900)},
                  22,
                  440,
                  330,
                  MakeRect(500, 274, 440, 330)},
        Placement{"NoScreenAtOriginUsesTheFirst",
                  {MakeRect(100, 100, 800, 600)},
                  0,
                  400,
                  200,
                  MakeRect(300, 300, 400, 200)},
        Placement{"NoScreenAtAll", {}, 22, 400, 200, MakeRect(0, 0, 400, 200)},
        Placement{
            "LargerThanTheScreen", {MakeRect(0, 0, 300, 200)}, 22, 400, 300, MakeRect(0, -122, 400, 300)}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused configuration returns a Status whose error says why, and leaves the previous
// configuration in place.
TEST(WindowSystem, RefusesScreensWithoutAreaAndNegativeMenuBars) {
  // The baseline the refusals must leave untouched; the last two expectations show it is one
  // screen and a 22-point bar.
  ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}));
  // The second screen has zero width. The message counts screens from 1 and quotes the size first,
  // then the position.
  const fxhost::Status noArea =
      fxhost::ApplyWindowSystem({{MakeRect(0, 0, 1440, 900), MakeRect(1440, 0, 0, 900)}, 22});
  ASSERT_FALSE(noArea);
  EXPECT_EQ(
      noArea.error(),
      "screen 2 (0 x 900 at 1440, 0) must have a positive, finite width and height at a finite position");
  // A NaN width is refused as well, since the rule asks for finite sizes.
  EXPECT_FALSE(fxhost::ApplyWindowSystem({{MakeRect(0, 0, NAN, 900)}, 22}));
  const fxhost::Status negativeBar = fxhost::ApplyWindowSystem({{MakeRect(0, 0, 1440, 900)}, -1});
  ASSERT_FALSE(negativeBar);
  // A negative bar is refused; 0 is allowed, as the placement case NoScreenAtOriginUsesTheFirst
  // uses.
  EXPECT_EQ(negativeBar.error(), "the menu bar height must be a finite number of points, 0 or more");
  // Nothing of a refused configuration was applied.
  EXPECT_EQ(appkit::Screens().size(), 1u);
  EXPECT_EQ(fxhost::MenuBarHeight(), 22);
}

// A 400 x 300 window at platform (100, 500) measures left 100, top 122, right 500 and bottom 422.
// Right is left plus width, bottom is top plus height, and top agrees with 900 - (500 + 300) + 22.
TEST(WindowSystem, GlueCoordinatesAgreeWithThePluginsArithmetic) {
  ASSERT_TRUE(fxhost::ApplyWindowSystem({{MakeRect(0, 0, 1440, 900), MakeRect(1440, 0, 1920, 1080)}, 22}));
  // The plug-in's own example: (100, 500, 400, 300) measures top 122, left 100.
  EXPECT_EQ(fxhost::MeasureWindow(MakeRect(100, 500, 400, 300)), (fxhost::GlueFrame{100, 122, 500, 422}));
  // The reverse conversion gives back the window's platform top edge, 500 + 300 = 800, at the same
  // left.
  const appkit::Point corner = fxhost::GlueToPlatform(100, 122);
  EXPECT_EQ(corner, (appkit::Point{100, 800}));
  // The point lies inside the second screen, which spans 1440 to 3360 across, and the result is
  // that screen's own pointer.
  EXPECT_EQ(fxhost::ScreenWithPoint(2000, 800), appkit::Screens()[1]);
  EXPECT_EQ(fxhost::ScreenWithPoint(1440 + 1920, 10), nullptr);  // right edges belong beyond
  // Puts back the default screens for the tests after this one.
  ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}));
}

// ---- Running a dialog -----------------------------------------------------------

TEST_F(DialogManagerTest, InitialisesShowsAndSendsEachCommand) {
  // Control 4 is a radio, so its command is sent but does not end the dialog; Cancel (2) does,
  // through the probe's default.
  const Outcome run = Run("click 4; click 2");
  EXPECT_EQ(probe_.messages, (Strings{"init", "command 4", "command 2"}));
  EXPECT_FALSE(probe_.visibleAtInit);  // the window is shown after initialisation
  EXPECT_EQ(run.result, 2);
  // A script that ends the dialog normally leaves no error and the outcome kCompleted.
  EXPECT_EQ(run.report.outcome, DialogOutcome::kCompleted);
  EXPECT_EQ(run.report.error, "");
  ASSERT_EQ(run.report.dialogs.size(), 1u);
  const fxhost::DialogReport& dialog = run.report.dialogs[0];
  EXPECT_TRUE(dialog.ran);
  EXPECT_EQ(dialog.result, 2);
  EXPECT_FALSE(dialog.cancelledByHost);
  // The title comes from the layout, not from the plug-in.
  EXPECT_EQ(dialog.title, "Accel/Rit");
  // Where the host opens a 440 x 330 dialog on the default screen.
  EXPECT_EQ(dialog.frame, fxhost::MeasureWindow(fxhost::HostDialogFrame(440, 330)));
  // The frame the user was shown is the one reported for the dialog.
  EXPECT_EQ(LastView().frame, dialog.frame);
  EXPECT_EQ(appkit::Window::KeyWindow(), nullptr);  // closed
}

TEST_F(DialogManagerTest, UnknownLayoutOrNoProcedureRunsNothing) {
  // 20129 has no layout. Nothing is initialised, the report still lists one dialog that did not
  // run, and the script's action is left unused.
  const Outcome run = Run("click 1", 20129);
  EXPECT_EQ(run.result, 0);
  EXPECT_TRUE(probe_.messages.empty());
  // The dialog is listed even though it never ran, so the note can say why.
  ASSERT_EQ(run.report.dialogs.size(), 1u);
  EXPECT_FALSE(run.report.dialogs[0].ran);
  EXPECT_EQ(run.report.dialogs[0].note, "the host has no dialog 20129");
  // Exactly the script's one action stays unused.
  ASSERT_EQ(run.report.unusedActions.size(), 1u);

  // Run always passes ProbeProcedure, so the null-procedure case builds its own user and session.
  WatchingUser user("click 1");
  fxhost::DialogRun session(user);
  // A null procedure makes FX_Dialog return 0 without showing anything.
  EXPECT_EQ(FX_Dialog(kLayout, nullptr, nullptr, 0, nullptr, V), 0);
  EXPECT_EQ(session.Report().dialogs.at(0).note, "no dialog procedure");
}

TEST_F(DialogManagerTest, WithoutSessionNothingIsShown) {
  // With no DialogRun alive there is no user to ask, so the dialog and the message box both return
  // 0 and the procedure is never called.
  EXPECT_EQ(FX_Dialog(kLayout, &ProbeProcedure, nullptr, 0, &probe_, V), 0);
  EXPECT_TRUE(probe_.messages.empty());
  // FX_AlertMessage returns 0 in this case too.
  EXPECT_EQ(FX_AlertMessage(nullptr, 0, 0, "text", V), 0);
  WatchingUser user("");
  // One session exists from here on; the second, built while it is alive, must throw.
  fxhost::DialogRun session(user);
  WatchingUser other("");
  // The logic_error comes from the constructor, while other is still unused.
  EXPECT_THROW(fxhost::DialogRun second(other), std::logic_error);
}

TEST_F(DialogManagerTest, ResultIsTheCommandThatEndedTheDialog) {
  // The handler replaces the default, so only command 24 ends this dialog; commands 3 and 1 do
  // nothing.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_COMMAND && id == 24) FX_EndDialog(dialog, V);
  };
  // The result is the id of the command during which FX_EndDialog was called.
  EXPECT_EQ(Run("click 3; click 24; click 1").result, 24);
  // click 1 came after the dialog closed, so it is left unused.
  EXPECT_EQ(user_->Unused().size(), 1u);

  // Resets the recorded messages and the handler before the second run.
  probe_ = Probe{};
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long) {
    // Ending the dialog during init: FX_Dialog returns 0 and the window is never shown.
    if (message == DLGMSG_INIT) FX_EndDialog(dialog, V);
  };
  // The script's click is never asked for, since the dialog closes before it is shown.
  const Outcome at_init = Run("click 1");
  EXPECT_EQ(at_init.result, 0);
  EXPECT_EQ(probe_.messages, Strings{"init"});
  // WatchingUser records a view each time it is asked, so an empty list means the user was never
  // asked.
  EXPECT_TRUE(user_->dialogs.empty());  // never shown, never asked
}

// What each action does to the controls, and which command it sends.
struct ActionCase {
  // The case name, used for the test's name.
  const char* name;
  const char* script;                                // before the closing "click 2"
  Strings commands;                                  // sent before the Cancel
  std::vector<std::pair<short, std::string>> looks;  // after the actions
  // The id of the control with the focus after the actions, or 0 when none has it.
  short focus;
  friend void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }
};

// The parameter comes from WithParamInterface so the fixture's Run and LastView stay available.
class DialogAction : public DialogManagerTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(DialogAction, ChangesTheControlAndSendsItsCommand) {
  const ActionCase& c = GetParam();
  // Fields start at 100, the middle unit and the second action selected.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) {
      // Field 10 starts at 100, so one up step shows "101".
      FX_SetDlgItemVal(dialog, 10, 3, 100, V);
      // Field 19 starts at 598, two below the arrows' maximum 600, so ArrowsKeepTheRange reaches
      // 600 after two steps and stays there on the third.
      FX_SetDlgItemVal(dialog, 19, 3, 598, V);
      FX_SetDlgItemVal(dialog, 5, 2, 1, V);
      FX_SetDlgItemVal(dialog, 22, 2, 1, V);
    } else if (id == 2) {
      FX_EndDialog(dialog, V);
    }
  };
  // Every script ends with "click 2" so the handler's Cancel closes the dialog and the last view
  // holds the actions' results.
  const Outcome run = Run(std::string(c.script) + "; click 2");
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  // The expected messages are framed by init and the final Cancel, which the cases leave out.
  Strings commands = c.commands;
  commands.insert(commands.begin(), "init");
  commands.push_back("command 2");
  EXPECT_EQ(probe_.messages, commands);
  // Look gives a control as the user saw it: "on" or "off" for radios and check boxes, the text
  // for fields.
  for (const auto& [id, look] : c.looks) EXPECT_EQ(Look(LastView(), id), look) << "control " << id;
  // The focus is read from the view the user saw last, before the closing Cancel.
  EXPECT_EQ(LastView().focus, c.focus);
}

// ArrowsStepByOne: "up 10" names the field and steps it through its arrows, sending command 11, so
// 100 becomes 102, while 598 becomes 597. SetClicksOnly: the second "set 8 on" and the already-off
// 17 send nothing. ArrowsReadTheFieldsInteger: after "abc" one step up yields 20, and " 35x" is
// read as 35, so down gives 34. MoveSendsNoCommand: the window moves but the field keeps 100.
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

// Moves take the corner in glue coordinates, which must lie on a screen. The first move lands on
// the second screen; the second, to x 5000, lies beyond both and is refused.
TEST_F(DialogManagerTest, MoveTakesTheGlueCornerAndStaysOnScreen) {
  // The second screen gives the first move a place right of the default screen.
  ASSERT_TRUE(fxhost::ApplyWindowSystem({{MakeRect(0, 0, 1440, 900), MakeRect(1440, 0, 1920, 1080)}, 22}));
  // The trailing "click 2" never runs: the refused move ends the session and the host cancels.
  const Outcome run = Run("move 2000 100; move 5000 100; click 2");
  EXPECT_EQ(run.report.outcome, DialogOutcome::kInvalidAction);
  EXPECT_EQ(run.report.error,
            "script:1: move 5000 100: the window's corner would lie on no screen at 5000, 100");
  // The refused move did not change the frame the report keeps from the accepted one.
  EXPECT_EQ(run.report.dialogs.at(0).frame.left, 2000);
  EXPECT_EQ(run.report.dialogs.at(0).frame.top, 100);
  // Restores the default screens for later tests.
  ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}));
}

// Actions the dialog refuses: the session fails, the host cancels the dialog.
struct RefusedCase {
  // The case name, used for the test's name.
  const char* name;
  const char* script;
  DialogOutcome outcome;
  // The whole message, with the script's place when an action caused it.
  const char* error;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedAction : public DialogManagerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAction, CancelsTheDialog) {
  const RefusedCase& c = GetParam();
  // Hiding 24 at init gives HiddenButton a control to refuse. Ending on Cancel lets the host's
  // Cancel close the dialog normally, so closedByHost stays false.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) FX_ShowHideDlgItem(dialog, 24, 0, V);
    if (message == DLGMSG_COMMAND && id == 2) FX_EndDialog(dialog, V);
  };
  const Outcome run = Run(c.script);
  // The session's outcome and error name the refused action; kScriptEnded cases carry no place, as
  // no action was refused.
  EXPECT_EQ(run.report.outcome, c.outcome);
  EXPECT_EQ(run.report.error, c.error);
  EXPECT_EQ(probe_.messages.back(), "command 2");  // the host's Cancel
  ASSERT_EQ(run.report.dialogs.size(), 1u);
  // The host sent Cancel itself after the refusal.
  EXPECT_TRUE(run.report.dialogs[0].cancelledByHost);
  // The plug-in ended the dialog on that Cancel, so the host did not have to close it.
  EXPECT_FALSE(run.report.dialogs[0].closedByHost);
  EXPECT_EQ(run.result, 2);
}

// In UnknownControl, click 3 runs, click 99 is refused and click 1 never runs. Each message names
// the control by its layout label and says what the action would need, such as "type 10 TEXT" for
// a field. The two kScriptEnded cases show that an empty script and one that stops too early fail
// alike.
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

// The handler ignores every message, so neither OK nor the host's Cancel ends the dialog.
TEST_F(DialogManagerTest, HostClosesADialogThatIgnoresCancel) {
  // The host then closes the window itself, returns 2 and reports closedByHost, leaving no window
  // ordered on screen.
  probe_.handler = [](OpaqueCocoaWindow*, unsigned int, long) {};
  const Outcome run = Run("click 1");
  // After command 1 fails to end the dialog, the host's Cancel follows.
  EXPECT_EQ(probe_.messages, (Strings{"init", "command 1", "command 2"}));
  EXPECT_EQ(run.result, 2);
  // closedByHost is set only in this case of a procedure that ignores Cancel.
  EXPECT_TRUE(run.report.dialogs.at(0).closedByHost);
  EXPECT_TRUE(appkit::Window::OrderedWindows().empty());
}

// ---- The dialog's views ----------------------------------------------------------------

// Each control of the layout is a view of its kind at the layout's place; the
// user's actions and the host functions work on those views.
TEST_F(DialogManagerTest, ControlsAreViewsWhereTheLayoutPutsThem) {
  // The built-in layout of kLayout, read to compare every control's view with its spec; it is
  // dereferenced without a check, so the layout must exist.
  const fxhost::DialogLayout& layout = *fxhost::FindDialogLayout(kLayout);
  std::vector<std::string> mismatches;
  // Captures layout and mismatches by reference; both outlive the run.
  probe_.handler = [&](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    // FromHandle maps the opaque dialog pointer back to the platform window.
    auto* window = appkit::Window::FromHandle(dialog);
    // The layout's window is 330 high: a 308-point content area under the title bar.
    const double content_height = window->ContentView().Frame().size.height;
    // 330 - 22 = 308; this is checked at every message.
    EXPECT_EQ(content_height, 308);
    if (message == DLGMSG_INIT) {
      for (const fxhost::ControlSpec& spec : layout.controls) {
        // Number fields and labels are text fields, arrows are steppers, and buttons, radios and
        // check boxes are all buttons.
        auto* view = static_cast<appkit::View*>(FX_GetDlgCntl(dialog, spec.id, V));
        const char* expected = spec.kind == ControlKind::kNumber || spec.kind == ControlKind::kLabel
                                   ? "NSTextField"
                               : spec.kind == ControlKind::kArrows ? "NSStepper"
                                                                   : "NSButton";
        // Layout frames count down from the content's top, platform frames up from its bottom, so
        // y = content height - top - height.
        const appkit::Rect frame =
            MakeRect(spec.frame.left, content_height - spec.frame.top - spec.frame.height, spec.frame.width,
                     spec.frame.height);
        // A view must have its kind's class, carry its control id as tag, and sit directly in the
        // content view at the converted frame. Collecting ids instead of failing at once lists
        // every mismatch in one run.
        if (view == nullptr || view->ClassName() != expected || view->Tag() != spec.id ||
            view->Superview() != &window->ContentView() || !(view->Frame() == frame)) {
          mismatches.push_back(std::to_string(spec.id));
        }
      }
      // An unknown id gives null.
      EXPECT_EQ(FX_GetDlgCntl(dialog, 99, V), nullptr);
      // A null dialog gives null as well.
      EXPECT_EQ(FX_GetDlgCntl(nullptr, 10, V), nullptr);
      // Control 10 at [20, 36, 70, 22]: y = 308 - 36 - 22.
      EXPECT_EQ(static_cast<appkit::View*>(FX_GetDlgCntl(dialog, 10, V))->Frame(), MakeRect(20, 250, 70, 22));
      // Selecting 5 lets the later check show that the user's click on 4 deselected it.
      FX_SetDlgItemVal(dialog, 5, 2, 1, V);
      return;
    }
    // The rest runs only at Cancel, after the script's click 4 and type 10 77.
    if (id != 2) return;
    auto* radio4 = static_cast<appkit::Button*>(FX_GetDlgCntl(dialog, 4, V));
    auto* radio5 = static_cast<appkit::Button*>(FX_GetDlgCntl(dialog, 5, V));
    auto* field = static_cast<appkit::TextField*>(FX_GetDlgCntl(dialog, 10, V));
    EXPECT_EQ(radio4->State(), 1);  // the user's click
    EXPECT_EQ(radio5->State(), 0);  // set by the plug-in, then deselected by the click on 4
    EXPECT_EQ(field->StringValue(), u"77");
    // Typing into field 10 gave it the focus.
    EXPECT_EQ(window->FirstResponder(), field);
    // The default button OK answers Return.
    EXPECT_EQ(static_cast<appkit::Button*>(FX_GetDlgCntl(dialog, 1, V))->KeyEquivalent(), u"\r");
    // Arrows 11 carry the layout's maximum 600 as the stepper's maximum.
    EXPECT_EQ(static_cast<appkit::Stepper*>(FX_GetDlgCntl(dialog, 11, V))->MaxValue(), 600);
    FX_EndDialog(dialog, V);
  };
  // Tracing starts before Run; SetUp already cleared the trace.
  fxhost::SetHostCallTrace(true);
  Run("click 4; type 10 77; click 2");
  EXPECT_EQ(mismatches, Strings{});
  // The trace names the view's class, or why there is none.
  const Strings& trace = fxhost::HostCallTrace();
  // Each line must appear somewhere in the trace; calls from other messages may lie between them.
  for (const char* line :
       {"FX_GetDlgCntl(dialog 20128, 10, 0x1B200000) -> NSTextField",
        "FX_GetDlgCntl(dialog 20128, 99, 0x1B200000) -> null (dialog 20128 has no control 99)",
        "FX_GetDlgCntl(null, 10, 0x1B200000) -> null (not an open dialog)"}) {
    // find over the vector matches whole trace lines, not substrings.
    EXPECT_NE(std::find(trace.begin(), trace.end(), line), trace.end()) << line;
  }
}

// Disabled controls refuse the user's action with an error, while the plug-in can enable them
// again.
TEST_F(DialogManagerTest, DisabledControlsRefuseTheUser) {
  // At init OK (1) and arrows 11 are disabled; command 3 enables OK again.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) {
      FX_EnableDlgItem(dialog, 1, 0, V);
      FX_EnableDlgItem(dialog, 11, 0, V);
    }
    // Only a click on 3 re-enables OK, so a script that never clicks 3 finds it disabled.
    if (id == 3) FX_EnableDlgItem(dialog, 1, 1, V);
    if (id == 1 || id == 2) FX_EndDialog(dialog, V);
  };
  // OK is disabled, so "click 1" is refused and the host cancels.
  const Outcome run = Run("click 1");
  EXPECT_EQ(run.report.error, "script:1: click 1: control 1 (OK) is disabled");
  // The view keeps the layout's order, which ends with OK, so back() is control 1.
  const fxhost::ControlView& ok = LastView().controls.back();
  EXPECT_EQ(ok.id, 1);
  EXPECT_FALSE(ok.enabled);
  // probe_ is not reset, so the same handler disables 11 again. "up 10" names the field, but the
  // refusal names its disabled arrows 11.
  EXPECT_EQ(Run("up 10").report.error, "script:1: up 10: the arrows 11 (Start tempo arrows) are disabled");
  // The third run uses a handler that ends the dialog only on command 1.
  probe_ = Probe{};
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) FX_EnableDlgItem(dialog, 1, 0, V);
    if (id == 3) FX_EnableDlgItem(dialog, 1, 1, V);
    if (id == 1) FX_EndDialog(dialog, V);
  };
  // click 3 re-enables OK before click 1 arrives.
  EXPECT_EQ(Run("click 3; click 1").result, 1);  // enabled again, OK takes the click
}

// The picture is of the dialog as the user last saw it: after the last action
// the user took, not after what the plug-in did when the dialog closed.
TEST_F(DialogManagerTest, ReportKeepsThePictureTheUserLastSaw) {
  // Hiding 24 at init checks that hidden controls are left out of the picture.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) FX_ShowHideDlgItem(dialog, 24, 0, V);
    if (id == 1) {
      // Set only after the user's last action, so the picture must not show 999.
      FX_SetDlgItemVal(dialog, 10, 3, 999, V);
      FX_EndDialog(dialog, V);
    }
  };
  // keepPictures asks the session to keep an SVG of each dialog.
  const Outcome run = Run("type 10 77; click 1", kLayout, fxhost::DialogRunOptions{.keepPictures = true});
  const std::string& picture = run.report.dialogs.at(0).picture;
  // The picture starts with an "<svg " element.
  EXPECT_EQ(picture.rfind("<svg ", 0), 0u) << picture;
  // The typed 77 appears as a text element.
  EXPECT_NE(picture.find(">77</text>"), std::string::npos);
  EXPECT_EQ(picture.find(">999</text>"), std::string::npos);
  EXPECT_EQ(picture.find(">Remove</text>"), std::string::npos);  // hidden: left out
  EXPECT_NE(picture.find(">Cancel</text>"), std::string::npos);

  // Without being asked, a session keeps no pictures; a dialog ended before
  // it was shown has none.
  EXPECT_EQ(Run("type 10 77; click 1").report.dialogs.at(0).picture, "");
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long) {
    if (message == DLGMSG_INIT) FX_EndDialog(dialog, V);
  };
  // A dialog ended at init was never shown, so even with keepPictures it has no picture.
  EXPECT_EQ(Run("", kLayout, fxhost::DialogRunOptions{.keepPictures = true}).report.dialogs.at(0).picture,
            "");
}

// ---- Values, focus, visibility and texts ------------------------------------------

TEST_F(DialogManagerTest, ValueKindsReadAndWriteTheirControlsOnly) {
  // Collects every read in order, compared at once at the end.
  std::vector<int> reads;
  // Captures reads by reference; the handler runs inside Run while reads is alive.
  probe_.handler = [&reads](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) {
      FX_SetDlgItemVal(dialog, 3, 2, 1, V);
      // So both 3 and 4 read 1 later although they share a group.
      FX_SetDlgItemVal(dialog, 4, 2, 1, V);  // setting a radio button does not touch its group
      // The check box reads back as 1, not 5.
      FX_SetDlgItemVal(dialog, 8, 1, 5, V);  // any nonzero value turns a check box on
      FX_SetDlgItemVal(dialog, 10, 3, -250, V);
      FX_SetDlgItemVal(dialog, 19, 1, 1, V);  // wrong kind: nothing
      FX_SetDlgItemVal(dialog, 17, 3, 1, V);  // wrong kind: nothing
      FX_SetDlgItemVal(dialog, 99, 3, 1, V);  // no such control
      FX_SetDlgItemVal(nullptr, 10, 3, 1, V);
      return;
    }
    if (id != 2) return;
    // Pairs of (control, value kind). Kind 3 reads number fields; kinds 1 and 2 read radios and
    // check boxes; kind 0 and buttons fit nothing.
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
      // Each read returns 0 when the kind does not fit the control or the control does not exist.
      reads.push_back(FX_GetDlgItemVal(dialog, item, kind, V));
    }
    // A null dialog reads 0.
    reads.push_back(FX_GetDlgItemVal(nullptr, 3, 2, V));
    FX_EndDialog(dialog, V);
  };
  // The field 19 text " 77 bpm" is read by kind 3 as 77, skipping the leading space and the
  // trailing word.
  Run("type 19 \" 77 bpm\"; click 2");
  // In order: 3 and 4 both on (1, 1); 3 by kind 1 (1); 8 on by both kinds (1, 1); 17 off (0);
  // field 10 at -250; field 19 at 77. Then 0 for field 10 by kind 1, radio 3 by kind 3, button 1,
  // unknown 99, kind 0 and the null dialog.
  EXPECT_EQ(reads, (std::vector<int>{1, 1, 1, 1, 1, 0, -250, 77, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DialogManagerTest, FocusTextsAndMeasurementValuesShowInTheDialog) {
  // Values read back at command 3.
  std::vector<double> numbers;
  probe_.handler = [&numbers](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) {
      FX_SetDlgString(dialog, 9, "Beginning:", V);
      // The expected look is the UTF-8 form of the same character.
      FX_SetDlgString(dialog, 10, "caf\x8E", V);  // not UTF-8: read as Mac OS Roman
      // A null string leaves the label as it was: the first view still shows "Remove".
      FX_SetDlgString(dialog, 24, nullptr, V);
      // The field shows the value written here as "12.25".
      FX_SetDlgItemUser(dialog, 19, 0, 12.25, V);
      FX_SetDlgFocus(dialog, 19, V);
      return;
    }
    if (id == 3) {
      double value = -1;
      // Reads back the field's value as a double; the initial -1 shows whether it was written.
      FX_GetDlgItemUser(dialog, 19, 1, &value, V);
      numbers.push_back(value);
      // Control 3 is a radio, so the read writes 0 into value.
      FX_GetDlgItemUser(dialog, 3, 1, &value, V);  // not a field: 0
      numbers.push_back(value);
      FX_GetDlgItemUser(dialog, 19, 1, nullptr, V);
      // Infinity is refused, so the field still shows 12.25 in the later views.
      FX_SetDlgItemUser(dialog, 19, 0, std::numeric_limits<double>::infinity(), V);  // refused
      // The field is hidden while it has the focus.
      FX_ShowHideDlgItem(dialog, 19, 0, V);  // the focused field goes: so does the focus
      // So the next view has no focus at all.
      FX_SetDlgFocus(dialog, 19, V);         // a hidden control cannot take it
    }
    // Command 8 shows the field again, before the third view.
    if (id == 8) FX_ShowHideDlgItem(dialog, 19, 1, V);
    if (id == 2) FX_EndDialog(dialog, V);
  };
  // The user is asked before each of the three clicks, giving three views.
  Run("click 3; click 8; click 2");
  // Views 0, 1 and 2 come before click 3, click 8 and click 2 respectively.
  ASSERT_EQ(user_->dialogs.size(), 3u);
  const fxhost::DialogView& first = user_->dialogs[0];
  EXPECT_EQ(Look(first, 9), "Beginning:");
  // The text set at init in Mac OS Roman appears as UTF-8.
  EXPECT_EQ(Look(first, 10), "caf\xC3\xA9");
  EXPECT_EQ(Look(first, 24), "Remove");
  EXPECT_EQ(Look(first, 19), "12.25");
  EXPECT_EQ(first.focus, 19);
  EXPECT_EQ(numbers, (std::vector<double>{12.25, 0}));
  // Hidden fields look as "hidden" followed by their text.
  EXPECT_EQ(Look(user_->dialogs[1], 19), "hidden 12.25");
  // The focus left with the hidden field and the refused refocus did not bring it back.
  EXPECT_EQ(user_->dialogs[1].focus, 0);
  // Shown again by command 8, with the same value.
  EXPECT_EQ(Look(user_->dialogs[2], 19), "12.25");
}

TEST_F(DialogManagerTest, CallsForClosedOrUnknownWindowsDoNothing) {
  // After this run the dialog is closed, but probe_.handle still holds its old handle.
  Run("click 2");
  OpaqueCocoaWindow* stale = probe_.handle;
  ASSERT_NE(stale, nullptr);
  fxhost::SetHostCallTrace(true);
  // HostCallCount counts every host call, including those that do nothing.
  const std::uint64_t before = fxhost::HostCallCount();
  FX_SetDlgItemVal(stale, 10, 3, 5, V);
  EXPECT_EQ(FX_GetDlgItemVal(stale, 10, 3, V), 0);
  FX_EndDialog(stale, V);
  FX_SetDlgFocus(nullptr, 10, V);
  // Four calls were made, and all four counted even though each was refused.
  EXPECT_EQ(fxhost::HostCallCount(), before + 4);
  // A stale handle is traced as "unknown window", a null one as "null", and each refused call
  // gives the reason.
  EXPECT_EQ(fxhost::HostCallTrace(),
            (Strings{"FX_SetDlgItemVal(unknown window, 10, 3, 5, 0x1B200000) (not an open dialog)",
                     "FX_GetDlgItemVal(unknown window, 10, 3, 0x1B200000) -> 0 (not an open dialog)",
                     "FX_EndDialog(unknown window, 0x1B200000) (not an open dialog)",
                     "FX_SetDlgFocus(null, 10, 0x1B200000) (not an open dialog)"}));
}

// The trace lists the host calls in the order they were made, each with its arguments and any
// result.
TEST_F(DialogManagerTest, TracesEveryDialogCall) {
  // Tracing starts before Run so that FX_Dialog itself is traced.
  fxhost::SetHostCallTrace(true);
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    // The first traced call is made at init.
    if (message == DLGMSG_INIT) FX_SetDlgItemVal(dialog, 10, 3, 100, V);
    if (id == 1) {
      FX_GetDlgItemVal(dialog, 10, 3, V);
      FX_SetDlgFocus(dialog, 10, V);
      FX_GetDlgItemVal(dialog, 10, 1, V);
      // A box of style 0 only informs; it is answered 1 without any action from the script.
      FX_AlertMessage(nullptr, 0, 0, "Say \"hi\"", V);
      FX_EndDialog(dialog, V);
    }
  };
  // The handler ends the dialog on command 1, so FX_Dialog returns 1.
  Run("click 1");
  // FX_Dialog's own line comes last, since it is traced when the call returns. The procedure and
  // data are written as words, not addresses, so the trace does not vary from run to run.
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

// ---- Message boxes ----------------------------------------------------------------

struct BoxCase {
  // The case name, used for the test's name.
  const char* name;
  // The style passed to FX_AlertMessage, which decides the answers the box offers.
  unsigned short style;
  const char* script;
  // The value FX_AlertMessage must return: 6 for yes, 7 for no, 1 for ok, 2 for cancel in these
  // cases.
  short answer;
  // Who answered: the user's action, the next action or script end for an informing box, or the
  // host when the user gave none.
  fxhost::AnswerSource source;
  DialogOutcome outcome;
  // Expected messages after "init".
  Strings commands;  // after init
  friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

// Adds the case parameter to the fixture, as DialogAction does.
class MessageBox : public DialogManagerTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBox, AsksTheSameUser) {
  const BoxCase& c = GetParam();
  std::vector<short> answers;
  probe_.handler = [&](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message != DLGMSG_COMMAND) return;
    // Command 24 opens the box with the case's style, and its answer is recorded.
    if (id == 24) answers.push_back(FX_AlertMessage(nullptr, c.style, 0, "Sure?", V));
    if (id == 1 || id == 2) FX_EndDialog(dialog, V);
  };
  const Outcome run = Run(c.script);
  EXPECT_EQ(run.report.outcome, c.outcome) << run.report.error;
  // Each case expects exactly one box and one answer.
  EXPECT_EQ(answers, std::vector<short>{c.answer});
  ASSERT_EQ(run.report.messageBoxes.size(), 1u);
  EXPECT_EQ(run.report.messageBoxes[0].text, "Sure?");
  EXPECT_EQ(run.report.messageBoxes[0].style, c.style);
  EXPECT_EQ(run.report.messageBoxes[0].answer, c.answer);
  EXPECT_EQ(run.report.messageBoxes[0].source, c.source);
  Strings commands = c.commands;
  commands.insert(commands.begin(), "init");
  EXPECT_EQ(probe_.messages, commands);
  ASSERT_FALSE(user_->boxes.empty());
  // The answers the user was offered must be those MessageBoxAnswers derives from the style.
  EXPECT_EQ(user_->boxes[0].answers, fxhost::MessageBoxAnswers(c.style));
  // Even the failing cases consume every action; a refused answer is not left over.
  EXPECT_TRUE(run.report.unusedActions.empty());
}

using fxhost::AnswerSource;
// Styles 0, 0x40 and 1 offer ok, or ok and cancel; 4 offers yes and no; 3 adds cancel. An
// informing box is acknowledged by the next action or the script's end. A yes/no box with no
// answer gets 7 from the host, and a yes/no/cancel box gets 2. A missing or wrong answer fails the
// session, and the host then cancels the dialog, so "command 2" follows in those cases.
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

// Each message names what the waiting box accepts.
TEST_F(DialogManagerTest, MessageBoxErrorsSayWhatTheBoxWaitsFor) {
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_COMMAND && id == 24) FX_AlertMessage(nullptr, 4, 0, "Remove?", V);
    if (message == DLGMSG_COMMAND && id == 2) FX_EndDialog(dialog, V);
  };
  // The box offers yes and no, so "answer ok" is refused with both named.
  EXPECT_EQ(Run("click 24; answer ok").report.error,
            "script:1: answer ok: the message box has no ok button (answer yes or answer no)");
  EXPECT_EQ(Run("click 24\nclick 2").report.error,
            "script:2: click 2: the message box \"Remove?\" waits for answer yes or answer no");
  // With the script ended, the message has no place, only the box's text.
  EXPECT_EQ(Run("click 24").report.error,
            "no more actions while the message box \"Remove?\" waited for answer yes or answer no");
}

// Message boxes need a session but no dialog; the same user answers them.
TEST_F(DialogManagerTest, MessageBoxOutsideADialogAndInUtf16) {
  WatchingUser user("answer no");
  fxhost::DialogRun session(user);
  // A zero-terminated UTF-16 text with one character outside ASCII.
  const unsigned short text[] = {u'N', 0x00E9, u'?', 0};
  // The script's "answer no" gives 7.
  EXPECT_EQ(FX_AlertMessage_UTF16(nullptr, 4, 0, text, V), 7);
  // Nothing more to do: a box that only informs is acknowledged.
  EXPECT_EQ(FX_AlertMessage(nullptr, 0x1040, 0, "Select first.", V), 1);
  const DialogRunReport report = session.Report();
  ASSERT_EQ(report.messageBoxes.size(), 2u);
  // The UTF-16 text is reported in UTF-8.
  EXPECT_EQ(report.messageBoxes[0].text, "N\xC3\xA9?");
  EXPECT_EQ(report.messageBoxes[0].source, fxhost::AnswerSource::kUser);
  EXPECT_EQ(report.messageBoxes[1].text, "Select first.");
  // The second box was acknowledged at the script's end, without an action.
  EXPECT_EQ(report.messageBoxes[1].source, fxhost::AnswerSource::kAutomatic);
  EXPECT_EQ(report.outcome, DialogOutcome::kCompleted);
  // No dialog was shown, only boxes.
  EXPECT_TRUE(user.dialogs.empty());
}

// A dialog opened from another's command runs on the same script; its actions are taken in turn
// until it ends, then the outer dialog continues.
TEST_F(DialogManagerTest, NestedDialogAsksTheSameUser) {
  Probe inner;
  probe_.handler = [&inner](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_COMMAND && id == 24) {
      // The outer dialog is passed as parent; the inner ends on OK, so FX_Dialog returns 1.
      EXPECT_EQ(FX_Dialog(kLayout, &ProbeProcedure, dialog, 0, &inner, V), 1);
    }
    if (message == DLGMSG_COMMAND && id == 2) FX_EndDialog(dialog, V);
  };
  // click 3 and click 1 go to the inner dialog; click 4 and click 2 to the outer one.
  const Outcome run = Run("click 24; click 3; click 1; click 4; click 2");
  EXPECT_EQ(inner.messages, (Strings{"init", "command 3", "command 1"}));
  EXPECT_EQ(probe_.messages, (Strings{"init", "command 24", "command 4", "command 2"}));
  // The report lists dialogs in the order they ended.
  ASSERT_EQ(run.report.dialogs.size(), 2u);
  EXPECT_EQ(run.report.dialogs[0].result, 1);  // the inner one ended first
  EXPECT_EQ(run.report.dialogs[1].result, 2);
}

TEST_F(DialogManagerTest, ActionsLeftOverAreReported) {
  // click 2 ends the only dialog; the two actions after it, on two lines, stay unused.
  const Outcome run = Run("click 2; click 1\ntype 10 5");
  Strings unused;
  // Each unused action keeps its place and normal form.
  for (const auto& action : run.report.unusedActions) unused.push_back(action.where + " " + action.Text());
  EXPECT_EQ(unused, (Strings{"script:1 click 1", "script:2 type 10 5"}));
  EXPECT_EQ(run.report.outcome, DialogOutcome::kCompleted);
}

// ---- The person at the terminal -------------------------------------------------------

TEST(TerminalDrawing, ShowsEveryControlWithItsState) {
  // A hand-built view tests the drawing without running a dialog.
  fxhost::DialogView view;
  view.id = 7;
  view.title = "Tempo";
  // Drawn as "left 10, top 40, 100 x 50": width is right - left and height bottom - top.
  view.frame = fxhost::GlueFrame{10, 40, 110, 90};
  view.focus = 2;
  // Every control gets field 2 and the range 20..600; only the arrows' line shows them.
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
  add(3, ControlKind::kRadio, "Quarter", "", true, true, "unit");
  add(4, ControlKind::kRadio, "Half", "", false, true, "unit");
  add(8, ControlKind::kCheckBox, "Dotted", "", true, true, "");
  // Marks the check box disabled.
  view.controls.back().enabled = false;
  add(24, ControlKind::kButton, "Remove", "", false, false, "");
  // The hidden button is not the default, so it is drawn with single brackets.
  view.controls.back().isDefault = false;
  add(1, ControlKind::kButton, "OK", "", false, true, "");
  view.controls.back().isDefault = true;
  // Ids are right-aligned in five columns. Radios of one group follow a line with the group's
  // name. Marks show the state, focus, disabled and hidden, and the default button gets double
  // brackets.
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
  // The view is the text, the style and the answers offered. Each line of the text is drawn after
  // "| ", and the answers as the actions that give them.
  EXPECT_EQ(fxhost::DrawMessageBox(fxhost::MessageBoxView{"Remove?\nAll of it.", 4, {6, 7}}),
            "+-- message ----------------------------------------\n"
            "| Remove?\n"
            "| All of it.\n"
            "+-- answer yes | answer no\n");
}

// The slips are an unknown word, an unknown control and a click while a box waits. Each is
// explained and the person goes on. The input ends without Cancel, so the session ends as
// kScriptEnded.
TEST_F(DialogManagerTest, TerminalUserRecoversFromSlipsAndEndsWithTheInput) {
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_INIT) FX_SetDlgItemVal(dialog, 10, 3, 100, V);
    if (message == DLGMSG_COMMAND && id == 24) FX_AlertMessage(nullptr, 4, 0, "Remove?", V);
  };
  // "click 99; click 4" is refused at 99 and the rest of the line is dropped, so command 4 is
  // never sent.
  std::istringstream in("clik 3\nhelp\nclick 99; click 4\nclick 5; show\nclick 24\nclick 1\nanswer no\n");
  std::ostringstream out;
  fxhost::TerminalUser user(in, out);
  fxhost::DialogRun session(user);
  // FX_Dialog is called directly because Run always builds a WatchingUser.
  EXPECT_EQ(FX_Dialog(kLayout, &ProbeProcedure, nullptr, 0, &probe_, V), 2);
  const DialogRunReport report = session.Report();
  // Slips were explained and the person went on; the end of the input cancelled.
  EXPECT_EQ(probe_.messages, (Strings{"init", "command 5", "command 24", "command 2"}));
  // The handler never ends the dialog, so it is the end of input that cancels it.
  EXPECT_EQ(report.outcome, DialogOutcome::kScriptEnded);
  ASSERT_EQ(report.messageBoxes.size(), 1u);
  EXPECT_EQ(report.messageBoxes[0].answer, fxhost::kAnswerNo);
  const std::string text = out.str();
  // Checked as substrings anywhere in the output, not in this order.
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
  // Collects each place where the dialog's heading is drawn.
  for (auto at = text.find("Dialog 20128"); at != std::string::npos; at = text.find("Dialog 20128", at + 1)) {
    pictures.push_back(at);
  }
  // Two pictures: the one drawn when the dialog opens and the one asked for with show.
  ASSERT_EQ(pictures.size(), 2u) << text;
  EXPECT_LT(text.find("  click ID"), pictures[1]);  // help came before the picture asked for
  EXPECT_LT(pictures[1], text.find("| Remove?"));
}

// An informing box at command 1 is acknowledged by the person's next line, and the output says so
// after the answer> prompt.
TEST_F(DialogManagerTest, TerminalUserSaysWhenGoingOnAcknowledgesAMessage) {
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_COMMAND && id == 1) FX_AlertMessage(nullptr, 0, 0, "Same tempo.", V);
    if (message == DLGMSG_COMMAND && id == 2) FX_EndDialog(dialog, V);
  };
  // "click 2" both acknowledges the box and then cancels the dialog.
  std::istringstream in("click 1\nclick 2\n");
  std::ostringstream out;
  fxhost::TerminalUser user(in, out);
  fxhost::DialogRun session(user);
  EXPECT_EQ(FX_Dialog(kLayout, &ProbeProcedure, nullptr, 0, &probe_, V), 2);
  EXPECT_EQ(session.Report().outcome, DialogOutcome::kCompleted);
  const std::string text = out.str();
  // The box, its only answer and the acknowledgement appear as one run of text.
  EXPECT_NE(text.find("| Same tempo.\n+-- answer ok\nanswer> (message acknowledged)\n"), std::string::npos)
      << text;
}

// At the answer> prompt the word alone answers, when the box offers it; any
// other word there is refused with the box's answers named, and asked again.
TEST_F(DialogManagerTest, TerminalUserAnswersWithTheWordAloneAtTheAnswerPrompt) {
  // The box offers yes and no; only those words alone, or an answer action, are taken at its
  // prompt.
  probe_.handler = [](OpaqueCocoaWindow* dialog, unsigned int message, long id) {
    if (message == DLGMSG_COMMAND && id == 24) FX_AlertMessage(nullptr, 4, 0, "Remove?", V);
    if (message == DLGMSG_COMMAND && id == 2) FX_EndDialog(dialog, V);
  };
  // "maybe" and "OK" are refused and asked again. "  Yes " is taken despite its case and the
  // spaces around it.
  std::istringstream in("click 24\nmaybe\nOK\n  Yes \nclick 2\n");
  std::ostringstream out;
  fxhost::TerminalUser user(in, out);
  fxhost::DialogRun session(user);
  EXPECT_EQ(FX_Dialog(kLayout, &ProbeProcedure, nullptr, 0, &probe_, V), 2);
  const DialogRunReport report = session.Report();
  EXPECT_EQ(report.outcome, DialogOutcome::kCompleted) << report.error;
  ASSERT_EQ(report.messageBoxes.size(), 1u);
  // The accepted answer is yes, not the refused ok.
  EXPECT_EQ(report.messageBoxes[0].answer, fxhost::kAnswerYes);
  const std::string text = out.str();
  // The refused "OK" is quoted in lower case.
  for (const char* expected : {"error: 'maybe' does not answer this message box; it takes yes or no (type "
                               "the word, or answer yes)\n",
                               "error: 'ok' does not answer this message box; it takes yes or no"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n---\n" << text;
  }
}

}  // namespace
