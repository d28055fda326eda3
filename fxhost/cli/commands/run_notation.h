// How a written score notates what one run of the plug-in wrote: the run's
// opening and closing records, the direction of the change, and the beat the
// dialog counted in.
#ifndef FXHOST_CLI_COMMANDS_RUN_NOTATION_H
#define FXHOST_CLI_COMMANDS_RUN_NOTATION_H

#include <optional>
#include <string>

#include "fxhost/cli/options/tempo_option.h"
#include "fxhost/cli/views/tempo_listing.h"
#include "fxhost/dialogs/dialog_user.h"
#include "fxhost/formats/tempo_notation.h"

namespace fxhost::cli {

// What the run asked for: --after (empty when the dialog was worked
// otherwise: a closing record back at the start tempo after a change is then
// taken for a return), --start's mark, whose beat the printed mark counts in
// (a quarter without it), and whether marks are printed (not for --notation
// hidden).
struct RunRequest {
  std::string after;
  std::optional<TempoMark> start;
  bool printed = true;
};

// What a run worked in the dialog itself (--dialog, the terminal, the page)
// asked for, read from the dialog's controls as it closed with OK: the
// start tempo's beat and what follows the region, where the request does
// not say them already.
void TakeDialogChoices(const std::vector<ControlView>& controls, RunRequest& request);

// The run's records reach from the region's start to the last record it
// wrote; now is the score's records after it, regionStart where the region
// starts (measure, EDU). A run that wrote nothing has none.
TempoNotation NotationOfRun(const TempoChange& change, const std::vector<TempoRow>& now,
                            const TempoNotation::Record& regionStart, const RunRequest& request);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_RUN_NOTATION_H
