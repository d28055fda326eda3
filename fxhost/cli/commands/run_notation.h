// How a written score notates what one run of the plug-in wrote: the run's
// opening and closing records, the direction of the change, and the beat the
// dialog counted in.
#ifndef FXHOST_CLI_COMMANDS_RUN_NOTATION_H
#define FXHOST_CLI_COMMANDS_RUN_NOTATION_H

#include <optional>
#include <string>

#include "fxhost/cli/options/tempo_option.h"
#include "fxhost/cli/views/tempo_listing.h"
#include "fxhost/formats/tempo_notation.h"

namespace fxhost::cli {

// after is --after (empty when the dialog was worked otherwise: a closing
// record back at the start tempo after a change is then taken for a
// return); start is --start's mark, whose beat the printed mark counts in
// (a quarter without it); printed is false for --notation hidden.
TempoNotation NotationOfRun(const TempoChange& change, const std::string& after,
                            const std::optional<TempoMark>& start, bool printed);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_RUN_NOTATION_H
