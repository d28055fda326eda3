// The Accel/Rit dialog as a user meets it: the plug-in's entry points run
// through its real host function bindings against fxhost (score document,
// dialog manager, window system), and a script plays the user.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog/accelrit_dialog.h"
#include "frame/entry_points.h"
#include "frame/host/fx_functions.h"
#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/window_system.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_state.h"
#include "glue/control_geometry.h"
#include "glue/control_values.h"
#include "glue/view_search.h"
#include "platform/appkit_window.h"
#include "tempo/generation.h"
#include "tempo/settings.h"
#include "tests/support/watching_user.h"

namespace fxhost {
// Lets gtest print frames when an EXPECT_EQ on GlueFrame fails; it sits in namespace fxhost so
// argument-dependent lookup finds it.
void PrintTo(const GlueFrame& f, std::ostream* os) {
  *os << "{left " << f.left << ", top " << f.top << ", right " << f.right << ", bottom " << f.bottom << "}";
}
}  // namespace fxhost

namespace {

using appkit::MakeRect;
using dialogtest::Look;
using dialogtest::WatchingUser;
using fxhost::DialogOutcome;
using fxhost::DialogRunReport;

// The plug-in learns the host's version, as at every host start (the bindings
// are bound to fxhost by tests/support before the first test).
class KnowTheHost : public ::testing::Environment {
 public:
  // Runs once before the first test, as the host reports its version before any other call.
  void SetUp() override { FinaleExtensionVersion(PDK_INTERFACE_VERSION); }
};
// gtest takes ownership of the environment; the variable exists only so the registration runs at
// static initialisation.
[[maybe_unused]] ::testing::Environment* const gHostVersion =
    ::testing::AddGlobalTestEnvironment(new KnowTheHost);

// One tempo record as the tests compare it: owning measure, position in EDU and real tempo, with
// the base left out.
struct Record {
  int measure;
  std::int32_t position, tempo;
  bool operator==(const Record&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Record& r) {
    return os << "{" << r.measure << ", " << r.position << ", " << r.tempo << "}";
  }
};

// The order is TempoOwners' order and then each owner's record order, which front() and back()
// checks in the tests depend on.
std::vector<Record> Records(const fxhost::Document& document) {
  std::vector<Record> records;
  for (std::uint16_t owner : document.TempoOwners()) {
    for (const EDTTempo& r : document.TempoRecords(owner))
      records.push_back({owner, r.position, r.realTempo});
  }
  return records;
}

// The settings record without the remembered position.
struct Choices {
  short startUnit, startModifier, startBpm, stopUnit, stopModifier, stopBpm, afterRegion;
  bool operator==(const Choices&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Choices& c) {
    return os << "{start " << c.startUnit << "/" << c.startModifier << "/" << c.startBpm << ", stop "
              << c.stopUnit << "/" << c.stopModifier << "/" << c.stopBpm << ", after " << c.afterRegion
              << "}";
  }
};
// Drops the remembered position, hasTempoData, the aux and spare fields, so comparisons ignore
// what Cancel or the region change.
Choices ChoicesOf(const structUserPrefs& p) {
  return {p.startUnit, p.startModifier, p.startBpm, p.stopUnit, p.stopModifier, p.stopBpm, p.afterRegion};
}
// Quarter (2), plain (0), 100 for both tempos, afterRegion 1 (the stop tempo just after the
// region), matching the defaults settings.cpp writes.
const Choices kDefaultChoices{2, 0, 100, 2, 0, 100, 1};

// The plug-in's return value together with what the dialog run recorded about dialogs, message
// boxes and errors.
struct Invocation {
  short result = 0;
  DialogRunReport report;
};

// A score of four 4/4 measures with measures 1 and 2 selected; the host just
// started and initialised the plug-in (its settings are the defaults).
class AccelRitDialog : public ::testing::Test {
 protected:
  // Every test begins with the default window system, a region of measures 1 and 2 with the end
  // measure running to its end, and a cleared, switched-off host call trace.
  void SetUp() override {
    ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{}));
    region_.startMeasure = 1;
    region_.startPosition = 0;
    region_.endMeasure = 2;
    region_.endPosition = kRegionToMeasureEnd;
    document_.Select(region_);
    fxhost::SetCurrentDocument(&document_);
    fxhost::SetHostCallTrace(false);
    fxhost::ClearHostCallTrace();
    unsigned char flags = 0;
    // UserPrefs is global and earlier tests leave their choices and position in it; this call
    // restores the defaults, which the NoneRemembered case checks for the position.
    ASSERT_EQ(FinaleExtensionInit(nullptr, &flags), 1);
  }
  void TearDown() override {
    // Detaching the document keeps later host calls from reaching a fixture that is about to be
    // destroyed.
    fxhost::SetCurrentDocument(nullptr);
    fxhost::SetHostCallTrace(false);
    fxhost::ClearHostCallTrace();
    (void)fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{});
  }

  // Tempo records inside the region (measure 1 at 0, measure 2 at 1024) and one after it.
  void AddTempoRecords() {
    // Measure 1 at 0 and measure 2 at 1024 fall inside the region; the measure-4 record lies after
    // it and must survive a Remove.
    ASSERT_GE(document_.InsertTempoRecord(1, -1, EDTTempo{0, 67108, 1000}), 0);
    ASSERT_GE(document_.InsertTempoRecord(2, -1, EDTTempo{1024, 80000, 1000}), 0);
    ASSERT_GE(document_.InsertTempoRecord(4, -1, EDTTempo{0, 90000, 1000}), 0);
  }

  // The session must exist before the invocation so it sees the dialog the plug-in opens, and its
  // report is taken only after the plug-in has returned.
  Invocation Invoke(const std::string& script, bool withRegion = true) {
    user_ = std::make_unique<WatchingUser>(script);
    // The hook is handed over before the run, so setting watch_ later in a test has no effect on a
    // run already made.
    if (watch_) user_->watch = watch_;
    fxhost::DialogRun session(*user_);
    Invocation invocation;
    // Passing no region takes the plug-in's path that only explains how to select one.
    invocation.result =
        FinaleExtensionInvoke(document_window_.Handle(), nullptr, withRegion ? &region_ : nullptr);
    invocation.report = session.Report();
    return invocation;
  }

  // What the user saw first and last.
  const fxhost::DialogView& First() const { return user_->dialogs.front(); }
  const fxhost::DialogView& Last() const { return user_->dialogs.back(); }

  // Where the host opens the dialog: on the default screen, in glue coordinates.
  static fxhost::GlueFrame HostPlace() {
    // The host centres a frame of the layout's size; on the default window system this gives left
    // 500, top 318.
    const fxhost::DialogLayout* layout = fxhost::FindDialogLayout(QKTM_DLG_ACCELRIT);
    return fxhost::MeasureWindow(fxhost::HostDialogFrame(layout->width, layout->height));
  }

  // The records the tempo engine writes for these settings into a copy of the
  // score as it was before the invocation.
  std::vector<Record> EngineRecords(const fxhost::Document& before, structUserPrefs prefs) {
    // The copy is made current so the engine's host calls write into it and not into the score
    // under test.
    fxhost::Document copy = before;
    fxhost::SetCurrentDocument(&copy);
    EREGION region = region_;
    (void)QKTM_StartProcess(&prefs, &region);
    fxhost::SetCurrentDocument(&document_);
    return Records(copy);
  }

  // Four 4/4 measures: 4096 EDU each, with a quarter of 1024 EDU.
  fxhost::Document document_{std::vector<std::int32_t>{4096, 4096, 4096, 4096}};
  EREGION region_{};
  // Its handle is passed as the owner of the invocation.
  appkit::Window document_window_{MakeRect(0, 0, 1200, 800), u"Score"};
  std::unique_ptr<WatchingUser> user_;
  // Called on each view the user is shown, before acting on it; tests use it to inspect or change
  // the open dialog.
  std::function<void(const fxhost::UserView&)> watch_;
};

// ---- First run --------------------------------------------------------------------

TEST_F(AccelRitDialog, FirstRunShowsTheDefaultsWhereTheHostPlacesIt) {
  // The trace is turned on here only, so the last recorded call is the dialog call itself.
  fxhost::SetHostCallTrace(true);
  // Control 1 is OK and 2 is Cancel throughout these scripts.
  const Invocation run = Invoke("click 1; click 2");
  EXPECT_EQ(run.result, 1);
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  ASSERT_FALSE(user_->dialogs.empty());
  const fxhost::DialogView& shown = First();
  EXPECT_EQ(shown.title, "ZI Rudid v1.06");
  EXPECT_EQ(shown.frame, HostPlace());
  EXPECT_EQ(shown.frame.left, 500);
  EXPECT_EQ(shown.frame.top, 318);
  // Start unit radios are 3 to 7 with the quarter (3 + 2) on, stop radios 12 to 16 with 14 on,
  // after-region radios 21 to 23 with 22 (21 + 1) on; Remove is hidden since the region holds no
  // tempo data.
  const std::vector<std::pair<short, std::string>> looks = {
      {10, "100"}, {19, "100"}, {3, "off"},  {4, "off"},  {5, "on"},   {6, "off"},
      {7, "off"},  {8, "off"},  {12, "off"}, {13, "off"}, {14, "on"},  {15, "off"},
      {16, "off"}, {17, "off"}, {21, "off"}, {22, "on"},  {23, "off"}, {24, "hidden Remove"}};
  for (const auto& [id, look] : looks) EXPECT_EQ(Look(shown, id), look) << "control " << id;

  // OK at once: both tempos are equal.
  ASSERT_EQ(run.report.messageBoxes.size(), 1u);
  EXPECT_EQ(run.report.messageBoxes[0].text, "Start tempo is the same as stop tempo.");
  EXPECT_EQ(run.report.messageBoxes[0].style, 0);
  EXPECT_EQ(run.report.messageBoxes[0].source, fxhost::AnswerSource::kAutomatic);
  EXPECT_TRUE(Records(document_).empty());
  // The refused OK stores nothing, so the choices stay at the defaults.
  EXPECT_EQ(ChoicesOf(UserPrefs), kDefaultChoices);
  // Cancel ended it, remembering where it stood.
  ASSERT_EQ(run.report.dialogs.size(), 1u);
  EXPECT_EQ(run.report.dialogs[0].result, QKTM_ID_CANCEL);
  EXPECT_FALSE(run.report.dialogs[0].cancelledByHost);
  // Cancel stores the dialog's position even though the choices are not stored.
  EXPECT_EQ(UserPrefs.dialogLeft, 500);
  EXPECT_EQ(UserPrefs.dialogTop, 318);
  const std::vector<std::string>& trace = fxhost::HostCallTrace();
  // The dialog call returns 2, the Cancel control that ended it.
  EXPECT_EQ(trace.back(), "FX_Dialog(20128, procedure, window, 0x3001, null, 0x1B200000) -> 2");
}

// ---- Tempos out of range -------------------------------------------------------------

struct RangeCase {
  const char* name;
  // The last field typed keeps the focus, so each case types the other field last to show that OK
  // moved the focus.
  const char* entries;  // typed before OK; the last one typed holds the focus
  short focus;          // after OK
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class TempoOutOfRange : public AccelRitDialog, public ::testing::WithParamInterface<RangeCase> {};

// Tempos outside 20 to 600 make OK return focus to the offending field without a message box; when
// both fields are out, the start field gets it.
TEST_P(TempoOutOfRange, FocusesTheFieldAndStoresNothing) {
  const RangeCase& c = GetParam();
  const Invocation run = Invoke(std::string(c.entries) + "; click 1; click 2");
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  ASSERT_GE(user_->dialogs.size(), 2u);
  // The view just before OK; Last() is the view just before Cancel.
  const fxhost::DialogView& before_ok = user_->dialogs[user_->dialogs.size() - 2];
  EXPECT_NE(before_ok.focus, c.focus);  // the plug-in moved it, not the typing
  EXPECT_EQ(Last().focus, c.focus);
  // Range errors report through focus only, not through a message box.
  EXPECT_TRUE(run.report.messageBoxes.empty());
  EXPECT_TRUE(Records(document_).empty());
  EXPECT_EQ(ChoicesOf(UserPrefs), kDefaultChoices);
  EXPECT_EQ(run.report.dialogs.at(0).result, QKTM_ID_CANCEL);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TempoOutOfRange,
    ::testing::Values(RangeCase{"StartBelow", "type 10 19; type 19 150", QKTM_ID_START_TEMPO},
                      RangeCase{"StartAboveWithStopAlsoOut", "type 10 601; type 19 601", QKTM_ID_START_TEMPO},
                      RangeCase{"StopAboveAlone", "type 19 601; type 10 150", QKTM_ID_STOP_TEMPO},
                      RangeCase{"StopBelow", "type 19 19; type 10 150", QKTM_ID_STOP_TEMPO},
                      RangeCase{"EmptyStartReadsZero", "type 10 \"\"; type 19 150", QKTM_ID_START_TEMPO},
                      RangeCase{"WordsInStopReadZero", "type 19 fast; type 10 150", QKTM_ID_STOP_TEMPO}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccelRitDialog, EqualTempoInDifferentUnitsIsRefused) {
  // Click 15 selects the stop half note (12 + 3, 2048 EDU): 120 quarters and 60 halves both give
  // 122880 EDU per minute, so the real tempos match and OK is refused.
  const Invocation run = Invoke("type 10 120; click 15; type 19 60; click 1; answer ok; click 2");
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  ASSERT_EQ(run.report.messageBoxes.size(), 1u);
  EXPECT_EQ(run.report.messageBoxes[0].text, "Start tempo is the same as stop tempo.");
  // Here the user pressed OK in the box, unlike the automatic answer in the first-run test.
  EXPECT_EQ(run.report.messageBoxes[0].source, fxhost::AnswerSource::kUser);
  EXPECT_TRUE(Records(document_).empty());
  EXPECT_EQ(ChoicesOf(UserPrefs), kDefaultChoices);
}

// ---- OK with valid entries ---------------------------------------------------------------

struct ConfirmCase {
  const char* name;
  const char* script;  // ends with OK
  Choices stored;
  friend void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }
};

class ValidEntries : public AccelRitDialog, public ::testing::WithParamInterface<ConfirmCase> {};

// The score is copied before invoking so EngineRecords can replay the engine on the same starting
// state.
TEST_P(ValidEntries, StoreTheChoicesWriteTheChangeAndClose) {
  const ConfirmCase& c = GetParam();
  const fxhost::Document before = document_;
  const Invocation run = Invoke(c.script);
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  EXPECT_TRUE(run.report.unusedActions.empty());
  ASSERT_EQ(run.report.dialogs.size(), 1u);
  EXPECT_EQ(run.report.dialogs[0].result, QKTM_ID_OK);
  EXPECT_TRUE(run.report.messageBoxes.empty());
  EXPECT_EQ(ChoicesOf(UserPrefs), c.stored);
  EXPECT_EQ(UserPrefs.dialogLeft, HostPlace().left);
  // OK stores the position as well, here the place where the host opened the dialog.
  EXPECT_EQ(UserPrefs.dialogTop, HostPlace().top);
  const std::vector<Record> written = Records(document_);
  // More than two records: the stepped records over the region plus the closing one.
  EXPECT_GT(written.size(), 2u);
  EXPECT_EQ(written, EngineRecords(before, UserPrefs));
  // The first record is the start tempo at the region's start, measure 1 position 0.
  EXPECT_EQ(written.front(), (Record{1, 0,
                                     QKTM_CalcRealTempo(c.stored.startUnit, c.stored.startBpm,
                                                        c.stored.startModifier, kTempoDivisor)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidEntries,
    ::testing::Values(
        ConfirmCase{"QuarterAccelerando", "type 10 60; type 19 120; click 1", {2, 0, 60, 2, 0, 120, 1}},
        ConfirmCase{"DottedUnitsBackToTheStart",
                    "click 4; click 8; type 10 80; click 16; set 17 on; type 19 40; click 23; click 1",
                    {1, 2, 80, 4, 2, 40, 2}},
        ConfirmCase{"RangeEndsStopOnTheLastUnit",
                    "type 10 20; type 19 600; click 21; click 1",
                    {2, 0, 20, 2, 0, 600, 0}},
        ConfirmCase{"ArrowsStepTheFields", "up 11; up 11; down 20; click 1", {2, 0, 102, 2, 0, 99, 1}},
        ConfirmCase{"NumberFollowedByText", "type 10 \" 90 bpm\"; click 1", {2, 0, 90, 2, 0, 100, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccelRitDialog, CancelKeepsTheChoicesButStoresThePosition) {
  // Unit, dotted box, tempo and after-region are changed and the window moved before Cancel, so
  // only the position may be stored.
  const Invocation run = Invoke("click 3; click 8; type 10 50; click 21; move 300 200; click 2");
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  EXPECT_EQ(run.report.dialogs.at(0).result, QKTM_ID_CANCEL);
  EXPECT_EQ(ChoicesOf(UserPrefs), kDefaultChoices);
  EXPECT_EQ(UserPrefs.dialogLeft, 300);
  EXPECT_EQ(UserPrefs.dialogTop, 200);
  EXPECT_TRUE(Records(document_).empty());
}

// ---- Remove ---------------------------------------------------------------------------------

TEST_F(AccelRitDialog, RemoveAnsweredNoChangesNothing) {
  // The inside records make the dialog show Remove, which is control 24.
  AddTempoRecords();
  const std::vector<Record> before = Records(document_);
  const Invocation run = Invoke("click 24; answer no; click 2");
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  EXPECT_EQ(Look(First(), QKTM_ID_REMOVE), "Remove");
  ASSERT_EQ(run.report.messageBoxes.size(), 1u);
  EXPECT_EQ(run.report.messageBoxes[0].text, "Remove all tempo data within the selected region?");
  // Style 4 is the question box with yes and no, unlike the style-0 notice of the first run.
  EXPECT_EQ(run.report.messageBoxes[0].style, 4);
  EXPECT_EQ(run.report.messageBoxes[0].answer, FX_ANSWER_NO);
  EXPECT_EQ(Records(document_), before);
  EXPECT_EQ(Look(Last(), QKTM_ID_REMOVE), "Remove");
  // The records are still there, so the flag and the visible button stay.
  EXPECT_EQ(UserPrefs.hasTempoData, 1);
}

TEST_F(AccelRitDialog, RemoveAnsweredYesDeletesHidesAndStaysOpen) {
  AddTempoRecords();
  // After the deletion the user still presses Cancel, showing the dialog stays open.
  const Invocation run = Invoke("click 24; answer yes; click 2");
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  EXPECT_EQ(run.report.messageBoxes.at(0).answer, FX_ANSWER_YES);
  // Only the record after the region is left.
  EXPECT_EQ(Records(document_), (std::vector<Record>{{4, 0, 90000}}));
  // The flag follows the deletion, which is what hides the button in the last view.
  EXPECT_EQ(UserPrefs.hasTempoData, 0);
  // The dialog was still open for the Cancel, with the button gone.
  ASSERT_EQ(user_->dialogs.size(), 3u);  // before Remove, while the box waited, before Cancel
  EXPECT_EQ(Look(Last(), QKTM_ID_REMOVE), "hidden Remove");
  EXPECT_EQ(run.report.dialogs.at(0).result, QKTM_ID_CANCEL);
  EXPECT_FALSE(run.report.dialogs.at(0).cancelledByHost);
}

TEST_F(AccelRitDialog, RemoveThenOkWritesIntoTheClearedRegion) {
  AddTempoRecords();
  // Remove first, then OK with a quarter going from 60 to 90.
  const Invocation run = Invoke("click 24; answer yes; type 10 60; type 19 90; click 1");
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  const std::vector<Record> written = Records(document_);
  // 60 quarters gives 67108 (60 x 1024 x 4096 / 60 = 4194304, x 16 / 1000 truncated), written at
  // the region's start.
  EXPECT_EQ(written.front(), (Record{1, 0, QKTM_CalcRealTempo(2, 60, 0, kTempoDivisor)}));
  // The removed record must not come back through the engine's own removal or writing.
  EXPECT_EQ(std::count(written.begin(), written.end(), Record{2, 1024, 80000}), 0);
  // The record after the region survives both Remove and the engine, and nothing written comes
  // after it in the listing.
  EXPECT_EQ(written.back(), (Record{4, 0, 90000}));
}

// ---- Commands that leave the settings alone ------------------------------------------------------

struct QuietCase {
  const char* name;
  // Labels 9 and 18 have no script action, so their command is sent to the dialog procedure
  // directly.
  const char* action;  // empty: the command is sent to the procedure directly
  short id;
  friend void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }
};

class QuietCommand : public AccelRitDialog, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietCommand, ChangesNoSetting) {
  const QuietCase& c = GetParam();
  // Without tempo records the dialog leaves this at 0, so initial matches the record the dialog
  // starts from.
  UserPrefs.hasTempoData = 0;
  const structUserPrefs initial = UserPrefs;
  std::vector<structUserPrefs> seen;
  bool sent = false;
  // Snapshots UserPrefs each time the user is shown the dialog; the last snapshot is taken just
  // before Cancel.
  watch_ = [&](const fxhost::UserView&) {
    // Labels cannot be clicked: their commands reach the procedure from here.
    if (c.action[0] == '\0' && !sent) {
      sent = true;
      ASSERT_NE(appkit::Window::KeyWindow(), nullptr);
      EXPECT_TRUE(
          QKTM_UserDialogProc(appkit::Window::KeyWindow()->Handle(), DLGMSG_COMMAND, c.id, 0, nullptr));
    }
    seen.push_back(UserPrefs);
  };
  const std::string script = c.action[0] == '\0' ? "click 2" : std::string(c.action) + "; click 2";
  const Invocation run = Invoke(script);
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  ASSERT_FALSE(seen.empty());
  // The settings when the user was about to press Cancel, and after it.
  EXPECT_EQ(std::memcmp(&seen.back(), &initial, sizeof initial), 0);
  // After Cancel only the choices and the flag are compared, since Cancel stores the position.
  EXPECT_EQ(ChoicesOf(UserPrefs), ChoicesOf(initial));
  EXPECT_EQ(UserPrefs.hasTempoData, initial.hasTempoData);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuietCommand,
    ::testing::Values(QuietCase{"StartDotted", "click 8", 8}, QuietCase{"StartLabel", "", 9},
                      QuietCase{"StartField", "type 10 150", 10}, QuietCase{"StartArrows", "up 11", 11},
                      QuietCase{"StopDotted", "click 17", 17}, QuietCase{"StopLabel", "", 18},
                      QuietCase{"StopField", "type 19 90", 19}, QuietCase{"StopArrows", "down 20", 20}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The remembered position ---------------------------------------------------------------------

TEST_F(AccelRitDialog, ReopensWhereTheUserLeftIt) {
  // No FinaleExtensionInit runs between the two invocations, so the global record carries the
  // position across them.
  ASSERT_EQ(Invoke("move 200 300; click 2").report.outcome, DialogOutcome::kCompleted);
  EXPECT_EQ(UserPrefs.dialogLeft, 200);
  EXPECT_EQ(UserPrefs.dialogTop, 300);
  ASSERT_EQ(Invoke("click 2").report.outcome, DialogOutcome::kCompleted);
  EXPECT_EQ(First().frame.left, 200);
  EXPECT_EQ(First().frame.top, 300);
}

struct PositionCase {
  const char* name;
  const char* first;  // the first invocation's script; empty: none (no position remembered)
  std::vector<appkit::Rect> screensThen;
  fxhost::GlueFrame expected;  // left and top; where the second invocation opens
  friend void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }
};

class RememberedPosition : public AccelRitDialog, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(RememberedPosition, IsUsedOnlyOnAScreen) {
  const PositionCase& c = GetParam();
  // The second screen spans x from 1440 to 3360, so x 2000 lies on it.
  const std::vector<appkit::Rect> two_screens = {MakeRect(0, 0, 1440, 900), MakeRect(1440, 0, 1920, 1080)};
  ASSERT_TRUE(fxhost::ApplyWindowSystem({two_screens, 22}));
  // An empty first script means no first invocation, so the position is still the none value that
  // initialisation set.
  if (c.first[0] != '\0') {
    ASSERT_EQ(Invoke(c.first).report.outcome, DialogOutcome::kCompleted);
  } else {
    EXPECT_EQ(UserPrefs.dialogLeft, -32768);
    EXPECT_EQ(UserPrefs.dialogTop, -32768);
  }
  // The screens are changed between the two invocations, as when a display is detached.
  ASSERT_TRUE(fxhost::ApplyWindowSystem({c.screensThen, 22}));
  ASSERT_EQ(Invoke("click 2").report.outcome, DialogOutcome::kCompleted);
  // Only left and top are compared; the expected frame's right and bottom are zero.
  EXPECT_EQ(First().frame.left, c.expected.left);
  EXPECT_EQ(First().frame.top, c.expected.top);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedPosition,
    ::testing::Values(PositionCase{"OnTheSecondScreen",
                                   "move 2000 200; click 2",
                                   {MakeRect(0, 0, 1440, 900), MakeRect(1440, 0, 1920, 1080)},
                                   {2000, 200, 0, 0}},
                      PositionCase{"SecondScreenGone",
                                   "move 2000 200; click 2",
                                   {MakeRect(0, 0, 1440, 900)},
                                   {500, 318, 0, 0}},
                      PositionCase{"NoneRemembered",
                                   "",
                                   {MakeRect(0, 0, 1440, 900), MakeRect(1440, 0, 1920, 1080)},
                                   {500, 318, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The window glue on the open dialog ------------------------------------------------------------

// The glue reaches the very controls the user works: measured while fxhost
// runs the dialog, a control lies where the layout puts it, and a value the
// glue sets is what the user then sees and what OK takes.
TEST_F(AccelRitDialog, GlueMeasuresAndSetsTheControlsTheUserSees) {
  // Filled by the hook and checked after the run, once the dialog has closed.
  GlueRect field{};
  int distance = -1, quarter = -1;
  bool stepper_found = false, asked = false;
  watch_ = [&](const fxhost::UserView& view) {
    // Acts on the first dialog view only, so the value it sets is not set again on later views.
    if (view.dialog == nullptr || asked) return;
    asked = true;
    OpaqueCocoaWindow* dialog = appkit::Window::KeyWindow()->Handle();
    auto control = [dialog](short id) {
      return static_cast<appkit::View*>(FX_GetDlgCntl(dialog, id, PDK_INTERFACE_VERSION));
    };
    CocoaGlue_GetCtrlRect(control(QKTM_ID_START_TEMPO), &field);
    distance = CocoaGlue_GetDistanceToTopOfWindow(control(QKTM_ID_START_TEMPO));
    quarter = CocoaGlue_GetCtrlValue(control(QKTM_ID_START_UNIT0 + 2));
    // The first stepper of the window is the start tempo's arrows.
    stepper_found = CocoaGlue_GetContainerCtrl(dialog, 0, "NSStepper") == control(QKTM_ID_START_ARROWS);
    // Sets the stop tempo while the dialog is open; the user's later views and OK must see 150.
    CocoaGlue_SetCtrlValue(control(QKTM_ID_STOP_TEMPO), 150);
  };
  // Clicking the selected quarter again changes nothing but shows the dialog once more.
  const Invocation run = Invoke("click 5; click 1");
  ASSERT_EQ(run.report.outcome, DialogOutcome::kCompleted) << run.report.error;
  // The start tempo field lies at [20, 36, 70, 22] in the layout: 36 below
  // the content's top, 36 + 22 below the window's top with its title bar.
  EXPECT_EQ(field.top, 36);
  EXPECT_EQ(field.left, 20);
  EXPECT_EQ(field.bottom, 58);
  EXPECT_EQ(field.right, 90);
  EXPECT_EQ(distance, 58);
  // The radio for the quarter reads 1, showing the glue reads the same control state the host set.
  EXPECT_EQ(quarter, 1);  // the default beat unit's radio button is on
  EXPECT_TRUE(stepper_found);
  ASSERT_EQ(user_->dialogs.size(), 2u);
  EXPECT_EQ(Look(First(), QKTM_ID_STOP_TEMPO), "100");  // before the glue set it
  EXPECT_EQ(Look(Last(), QKTM_ID_STOP_TEMPO), "150");
  EXPECT_EQ(UserPrefs.stopBpm, 150);  // OK took the glue's value: 100 to 150 is no same-tempo case
  EXPECT_TRUE(run.report.messageBoxes.empty());
  // OK wrote the change, so the glue's value reached the engine too.
  EXPECT_FALSE(Records(document_).empty());
}

// ---- No region -----------------------------------------------------------------------------------------

TEST_F(AccelRitDialog, WithoutRegionOnlyExplains) {
  fxhost::SetHostCallTrace(true);
  const char* const text =
      "Please select the area (with the mass mover tool) where you want the accelerando or ritardando before "
      "using "
      "the plug-in. You can use partial measures if needed.";
  // No script actions: without a region no dialog opens for the user to act on.
  const Invocation run = Invoke("", /*withRegion=*/false);
  // Without a region the plug-in returns 0, where the runs with a region return 1.
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.report.outcome, DialogOutcome::kCompleted);
  EXPECT_TRUE(run.report.dialogs.empty());
  ASSERT_EQ(run.report.messageBoxes.size(), 1u);
  EXPECT_EQ(run.report.messageBoxes[0].text, text);
  // Style 0x1040 as it appears in the host call; the test pins the value, not its meaning.
  EXPECT_EQ(run.report.messageBoxes[0].style, 0x1040);
  // The box reached the host without an owner and without its title.
  EXPECT_EQ(fxhost::HostCallTrace(), std::vector<std::string>{"FX_AlertMessage(null, 0x1040, 0, \"" +
                                                              std::string(text) + "\", 0x1B200000) -> 1"});
  EXPECT_TRUE(user_->dialogs.empty());
}

// ---- Scripts that go wrong -------------------------------------------------------------------------------

struct FailureCase {
  const char* name;
  const char* script;
  DialogOutcome outcome;
  const char* error;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class FailingScript : public AccelRitDialog, public ::testing::WithParamInterface<FailureCase> {};

// When the script fails, the host cancels the open dialog; the plug-in's Cancel then ends it,
// nothing is written and the choices stay at the defaults.
TEST_P(FailingScript, CancelsAndWritesNothing) {
  const FailureCase& c = GetParam();
  AddTempoRecords();
  const std::vector<Record> before = Records(document_);
  const Invocation run = Invoke(c.script);
  // The invocation still returns 1: a cancelled dialog is not a failed invocation.
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.report.outcome, c.outcome);
  EXPECT_EQ(run.report.error, c.error);
  ASSERT_EQ(run.report.dialogs.size(), 1u);
  EXPECT_TRUE(run.report.dialogs[0].cancelledByHost);
  // The host asked for cancellation but did not close the window itself.
  EXPECT_FALSE(run.report.dialogs[0].closedByHost);  // the plug-in's Cancel ended it
  EXPECT_EQ(run.report.dialogs[0].result, QKTM_ID_CANCEL);
  EXPECT_EQ(Records(document_), before);
  EXPECT_EQ(ChoicesOf(UserPrefs), kDefaultChoices);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingScript,
    ::testing::Values(
        FailureCase{"UnknownControl", "type 10 60; type 19 120; click 99; click 1",
                    DialogOutcome::kInvalidAction, "script:1: click 99: dialog 20128 has no control 99"},
        FailureCase{"EndsWithTheDialogOpen", "type 10 60; type 19 120", DialogOutcome::kScriptEnded,
                    "no more actions while dialog 20128 was still open"},
        FailureCase{"RemoveQuestionUnanswered", "click 24\nclick 1", DialogOutcome::kInvalidAction,
                    "script:2: click 1: the message box \"Remove all tempo data within the selected "
                    "region?\" waits for answer yes or answer no"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
