// The script language of a dialog's user: the actions with their places,
// and the mistakes refused with the line.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/dialogs/dialog_user.h"
#include "tests/fxhost/dialogs/dialog_fixture.h"

namespace {

using dialogtest::Strings;

// ---- The script language ------------------------------------------------------

TEST(Script, ReadsEveryActionWithItsPlace) {
  // One script holds each form the parser must accept: a comment line, several actions on a line
  // split by semicolons, upper-case words, runs of spaces, a quoted empty text, a quoted text with
  // escapes, a blank line and a signed coordinate.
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
  for (const auto& action : actions) {
    texts.push_back(action.Text());
    places.push_back(action.where);
  }
  // Text() gives each action back in one form: lower-case words, single spaces, '+300' as '300',
  // and quoted texts quoted again with their escapes.
  EXPECT_EQ(texts, (Strings{"click 3", "set 8 on", "type 10 12 ab", "type 19 \"\"",
                            "type 19 \"a;b # \\\"c\\\" \\\\\"", "up 11", "down 19", "answer yes",
                            "answer cancel", "move -20 300"}));
  EXPECT_EQ(places, (Strings{"s.txt:2", "s.txt:2", "s.txt:2", "s.txt:3", "s.txt:3", "s.txt:5", "s.txt:5",
                             "s.txt:6", "s.txt:6", "s.txt:6"}));
  // Inside quotes the semicolon and '#' are plain text, an escaped quote gives a quote and a
  // double backslash gives one backslash; only the '#' after the closing quote starts a comment.
  EXPECT_EQ(actions[4].text, "a;b # \"c\" \\");
  EXPECT_EQ(actions[7].answer, fxhost::kAnswerYes);
  EXPECT_EQ(actions[9].x, -20);
  EXPECT_EQ(actions[9].y, 300);
  // 'On' is read without regard to case, as 'YES' is for answer.
  EXPECT_TRUE(actions[1].on);
}

// PrintTo makes gtest print a failing case by its name alone.
struct ScriptRefusal {
  const char* name;
  const char* script;
  const char* error;
  friend void PrintTo(const ScriptRefusal& c, std::ostream* os) { *os << c.name; }
};

class ScriptError : public ::testing::TestWithParam<ScriptRefusal> {};

TEST_P(ScriptError, NamesLineAndMistake) {
  // Every refused script is parsed under the name 's', so each message starts 's:LINE:', then the
  // action as written in quotes, then the reason.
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

TEST(Script, TerminalLinesTakeShowAndHelp) {
  // ParseTerminalLine takes the line number from its caller, here 4, and unlike ParseScript
  // accepts show and help.
  const auto parsed = fxhost::ParseTerminalLine("show; help; click 2", "terminal", 4);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  ASSERT_EQ(parsed->size(), 3u);
  EXPECT_EQ((*parsed)[0].kind, fxhost::ActionKind::kShow);
  EXPECT_EQ((*parsed)[1].kind, fxhost::ActionKind::kHelp);
  EXPECT_EQ((*parsed)[2].where, "terminal:4");
}

}  // namespace
