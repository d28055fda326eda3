// The score fxhost opens when no --score is given: sixteen measures, 4/4 with
// three bars of 3/4 in the middle, a tempo mark at the start and one at the
// metre change.
#ifndef FXHOST_CLI_COMMANDS_DEMO_SCORE_H
#define FXHOST_CLI_COMMANDS_DEMO_SCORE_H

#include <string_view>

namespace fxhost::cli {

// In the score file format, so that the demo reads like any other score.
std::string_view DemoScoreJson();

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_DEMO_SCORE_H
