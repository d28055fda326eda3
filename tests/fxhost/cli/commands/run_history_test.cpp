// Undo and redo over the score's states: each step gives back exactly the
// state it left, a new run forgets what could be redone, and the oldest
// states go first when the history is full.
#include "fxhost/cli/commands/run_history.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using fxhost::cli::RunHistory;

// A sequence of steps from the state "a": a letter is a run to that state,
// 'u' an undo, 'r' a redo; and what the score must be after it, and whether
// each step could be done.
struct Steps {
  const char* name;
  const char* steps;
  std::size_t depth;
  std::string expected;
  std::vector<bool> done;  // one for each 'u' and 'r', in order
};

class RunHistorySteps : public ::testing::TestWithParam<Steps> {};

TEST_P(RunHistorySteps, GivesTheStatesBack) {
  const Steps& c = GetParam();
  RunHistory<std::string> history(c.depth);
  std::string score = "a";
  std::vector<bool> done;
  for (const char* step = c.steps; *step != '\0'; ++step) {
    if (*step == 'u') {
      done.push_back(history.Undo(score));
    } else if (*step == 'r') {
      done.push_back(history.Redo(score));
    } else {
      history.Record(score);
      score = std::string(1, *step);
    }
  }
  EXPECT_EQ(score, c.expected);
  EXPECT_EQ(done, c.done);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunHistorySteps,
    ::testing::Values(Steps{"NothingToUndo", "u", 100, "a", {false}},
                      Steps{"NothingToRedo", "br", 100, "b", {false}},
                      Steps{"UndoGoesBackOneRun", "bcu", 100, "b", {true}},
                      Steps{"UndoToTheStart", "bcuuu", 100, "a", {true, true, false}},
                      Steps{"RedoGoesForward", "bcuur", 100, "b", {true, true, true}},
                      Steps{"RedoToTheEnd", "bcuurrr", 100, "c", {true, true, true, true, false}},
                      Steps{"ARunForgetsTheRedo", "bcudr", 100, "d", {true, false}},
                      Steps{"UndoAfterARunAfterUndo", "bcudu", 100, "b", {true, true}},
                      Steps{"FullHistoryForgetsTheOldest", "bcdeuuuu", 2, "c", {true, true, false, false}},
                      Steps{"RedoWithinAFullHistory", "bcduurr", 2, "d", {true, true, true, true}},
                      Steps{"NoHistoryAtAll", "bu", 0, "b", {false}}),
    [](const ::testing::TestParamInfo<Steps>& info) { return std::string(info.param.name); });

TEST(RunHistory, ClearForgetsBothWays) {
  RunHistory<std::string> history;
  std::string score = "c";
  history.Record("a");
  history.Record("b");
  ASSERT_TRUE(history.Undo(score));
  history.Clear();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  EXPECT_FALSE(history.Undo(score));
  EXPECT_FALSE(history.Redo(score));
  EXPECT_EQ(score, "b");
}

}  // namespace
