// The protocol user: a program working fxhost's dialogs over JSON lines, run
// against the host's dialog manager with a dialog procedure of the test's
// own, as fxhost worker runs it for the page of fxhost serve.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "frame/host/fx_functions.h"
#include "fxhost/dialogs/dialog_layout.h"
#include "fxhost/dialogs/dialog_run.h"
#include "fxhost/dialogs/protocol_user.h"
#include "fxhost/dialogs/window_system.h"

namespace {

using nlohmann::json;

constexpr int V = PDK_INTERFACE_VERSION;
constexpr short kLayout = 20128;
constexpr short kRemove = 24;

// Ends the dialog on OK and Cancel; Remove asks Yes/No first and removes on Yes.
bool Procedure(OpaqueCocoaWindow* dialog, unsigned int message, long param1, long, void* data) {
  auto* seen = static_cast<std::vector<std::string>*>(data);
  if (message != DLGMSG_COMMAND) return true;
  if (param1 == 1 || param1 == 2) {
    seen->push_back(param1 == 1 ? "ok" : "cancel");
    FX_EndDialog(dialog, V);
  } else if (param1 == kRemove) {
    seen->push_back(FX_AlertMessage(nullptr, 4, 0, "Remove the tempo marks?", V) == 6 ? "removed" : "kept");
  }
  return true;
}

struct Played {
  short result = 0;
  fxhost::DialogOutcome outcome = fxhost::DialogOutcome::kCompleted;
  std::vector<std::string> seen;  // what the procedure did
  std::vector<json> views;        // what the user was sent
};

Played Play(const std::vector<std::string>& lines) {
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  std::istringstream in(input);
  std::ostringstream out;
  fxhost::ProtocolUser user(in, out);
  Played played;
  {
    fxhost::DialogRun run(user);
    played.result = FX_Dialog(kLayout, &Procedure, nullptr, 0, &played.seen, V);
    played.outcome = run.Report().outcome;
  }
  std::istringstream sent(out.str());
  for (std::string line; std::getline(sent, line);) played.views.push_back(json::parse(line));
  return played;
}

std::string Action(const std::string& actions) { return json{{"op", "action"}, {"actions", actions}}.dump(); }

class ProtocolUserTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fxhost::ApplyWindowSystem(fxhost::WindowSystemConfig{})); }
};

struct Exchange {
  const char* name;
  std::vector<std::string> lines;
  short result;
  std::vector<std::string> seen;
  // For each view sent, the refusals it carried ("" for none), each by a
  // piece of its text.
  std::vector<std::string> refusals;
};

class ProtocolExchange : public ProtocolUserTest, public ::testing::WithParamInterface<Exchange> {};

TEST_P(ProtocolExchange, ActsAsAskedAndTellsWhatWasRefused) {
  const Exchange& c = GetParam();
  const Played played = Play(c.lines);
  EXPECT_EQ(played.result, c.result);
  EXPECT_EQ(played.seen, c.seen);
  ASSERT_EQ(played.views.size(), c.refusals.size());
  for (std::size_t i = 0; i < c.refusals.size(); ++i) {
    const json& refused = played.views[i]["refused"];
    if (c.refusals[i].empty()) {
      EXPECT_TRUE(refused.empty()) << "view " << i << ": " << refused.dump();
    } else {
      ASSERT_EQ(refused.size(), 1u) << "view " << i;
      EXPECT_NE(refused[0].get<std::string>().find(c.refusals[i]), std::string::npos)
          << "view " << i << ": " << refused[0];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolExchange,
    ::testing::Values(
        Exchange{
            "SeveralActionsOnOneLine", {Action("type 10 80; type 19 \"160\"; click 1")}, 1, {"ok"}, {""}},
        Exchange{"NotJsonIsToldAndTheUserGoesOn",
                 {"type 10 80", Action("click 1")},
                 1,
                 {"ok"},
                 {"", "action line 1: not a JSON object"}},
        Exchange{"AnotherRequestWhileTheDialogWaits",
                 {R"({"op":"run"})", Action("click 1")},
                 1,
                 {"ok"},
                 {"", "a dialog waits"}},
        Exchange{"ScriptMistakeIsTold",
                 {Action("click"), Action("click 2")},
                 2,
                 {"cancel"},
                 {"", "action line 1:"}},
        // The actions after a refused one were meant for a dialog that did
        // not take it: they are dropped, not played.
        Exchange{"RestOfLineDroppedAfterRefusal",
                 {Action("click 99; click 1"), Action("click 2")},
                 2,
                 {"cancel"},
                 {"", "click 99"}},
        Exchange{"MessageBoxAnswered",
                 {Action("click 24"), Action("answer yes"), Action("click 1")},
                 1,
                 {"removed", "ok"},
                 {"", "", ""}},
        Exchange{"WrongAnswerForTheBox",
                 {Action("click 24"), Action("answer ok"), Action("answer no; click 1")},
                 1,
                 {"kept", "ok"},
                 {"", "", "answer ok"}},
        // Cancel, and the end of the input, leave the dialog to the host,
        // which cancels it.
        Exchange{"CancelRequest", {R"({"op":"cancel"})"}, 2, {"cancel"}, {""}},
        Exchange{"EndOfInput", {}, 2, {"cancel"}, {""}}),
    [](const ::testing::TestParamInfo<Exchange>& info) { return std::string(info.param.name); });

TEST_F(ProtocolUserTest, EndOfInputEndsTheRunAsAScriptsEnd) {
  EXPECT_EQ(Play({}).outcome, fxhost::DialogOutcome::kScriptEnded);
  EXPECT_EQ(Play({Action("click 1")}).outcome, fxhost::DialogOutcome::kCompleted);
}

// The view names every control of the layout with its kind and stands each
// where the window's views stand, which are the layout's places.
TEST_F(ProtocolUserTest, ViewHoldsEveryControlAtItsPlace) {
  const Played played = Play({Action("type 10 77; click 24"), Action("answer no; click 2")});
  ASSERT_EQ(played.views.size(), 2u);
  const fxhost::DialogLayout* layout = fxhost::FindDialogLayout(kLayout);
  ASSERT_NE(layout, nullptr);
  const json& dialog = played.views[0]["dialog"];
  EXPECT_EQ(dialog["id"], kLayout);
  EXPECT_TRUE(played.views[0]["box"].is_null());
  ASSERT_EQ(dialog["controls"].size(), layout->controls.size());
  for (std::size_t i = 0; i < layout->controls.size(); ++i) {
    const fxhost::ControlSpec& spec = layout->controls[i];
    const json& control = dialog["controls"][i];
    EXPECT_EQ(control["id"], spec.id);
    EXPECT_EQ(control["kind"], fxhost::ControlKindName(spec.kind));
    EXPECT_EQ(control["frame"]["left"], spec.frame.left) << spec.id;
    EXPECT_EQ(control["frame"]["top"], spec.frame.top) << spec.id;
    EXPECT_EQ(control["frame"]["width"], spec.frame.width) << spec.id;
    EXPECT_EQ(control["frame"]["height"], spec.frame.height) << spec.id;
  }
  // The second view: the box over the dialog, and the field as typed.
  const json& box = played.views[1]["box"];
  EXPECT_EQ(box["text"], "Remove the tempo marks?");
  EXPECT_EQ(box["answers"], json({"yes", "no"}));
  for (const json& control : played.views[1]["dialog"]["controls"]) {
    if (control["id"] == 10) {
      EXPECT_EQ(control["text"], "77");
    }
  }
}

}  // namespace
