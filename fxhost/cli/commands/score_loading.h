// How the commands that open a score (run, show, layout, info) find it: the
// file --score names, or the built-in demo score when it names none.
#ifndef FXHOST_CLI_COMMANDS_SCORE_LOADING_H
#define FXHOST_CLI_COMMANDS_SCORE_LOADING_H

#include <string>

#include "fxhost/base/result.h"
#include "fxhost/cli/views/tempo_listing.h"
#include "fxhost/formats/score_formats.h"

namespace fxhost::cli {

// The score a --score option names, or the demo score when it names none.
Result<LoadedScore> LoadScoreOrDemo(const std::string& path);
// What messages and titles call it: the path, or "the demo score".
std::string ScoreName(const std::string& path);
// How tables show a loaded score.
TableView ViewOf(const LoadedScore& score);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_SCORE_LOADING_H
