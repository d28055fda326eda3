// The files a run writes once the plug-in has done its work: the score
// (--out: JSON, or MusicXML by the name's extension) and its MIDI tempo map
// (--midi). A dry run writes neither and says what it would have written.
#ifndef FXHOST_CLI_COMMANDS_RUN_OUTPUTS_H
#define FXHOST_CLI_COMMANDS_RUN_OUTPUTS_H

#include <ostream>
#include <string>

#include "fxhost/base/result.h"
#include "fxhost/document/score_document.h"
#include "fxhost/formats/score_formats.h"

namespace fxhost::cli {

struct RunOutputs {
  std::string out;                         // score file; empty: none
  const ScoreFormat* outFormat = nullptr;  // the format out names, when already known
  std::string midi;                        // MIDI file; empty: none
  bool dryRun = false;
  TempoNotation notation;  // how a written score notates the run's records
};

// Writes the outputs (writers' warnings to err as "fxhost: warning: ...",
// what was written to log). source is what the score was read from, or
// null. Fails with the first output that cannot be written.
Status WriteRunOutputs(const RunOutputs& outputs, const ScoreSource* source, const Document& score,
                       std::ostream& log, std::ostream& err);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_RUN_OUTPUTS_H
