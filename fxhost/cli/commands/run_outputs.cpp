/*
 * Writes a finished run's files in a fixed order, the score and then the MIDI tempo map. A dry run
 * only logs what it skipped, and the first failure stops the rest.
 */
#include "fxhost/cli/commands/run_outputs.h"

#include "fxhost/base/file_io.h"
#include "fxhost/cli/commands/command_output.h"
#include "fxhost/formats/midi/midi_file.h"
#include "fxhost/formats/score_formats.h"

namespace fxhost::cli {

Status WriteRunOutputs(const RunOutputs& outputs, const ScoreSource* source, const Document& score,
                       std::ostream& log, std::ostream& err) {
  if (outputs.dryRun) {
    if (!outputs.out.empty()) log << "Dry run: the score was not written to " << outputs.out << "\n";
    if (!outputs.midi.empty()) log << "Dry run: the tempo map was not written to " << outputs.midi << "\n";
    // A dry run succeeds without touching any file.
    return {};
  }
  if (!outputs.out.empty()) {
    // A format known beforehand writes the score directly; otherwise WriteScore picks it from the
    // path.
    Result<ScoreWarnings> written =
        outputs.outFormat != nullptr ? outputs.outFormat->write(source, score, outputs.out, outputs.notation)
                                     : WriteScore(source, score, outputs.out, outputs.notation);
    // The MIDI file is not attempted when the score could not be written.
    if (!written) return written.failure();
    PrintWarnings(err, *written);
    log << "Score written to " << outputs.out << "\n";
  }
  if (!outputs.midi.empty()) {
    // The tempo map is derived from the score as the run left it.
    const MidiTempoMap midi = TempoMapMidi(score);
    Status written = WriteFileReplacing(outputs.midi, midi.bytes);
    if (!written) return written;
    PrintWarnings(err, midi.warnings);
    log << "Tempo map written to " << outputs.midi << "\n";
  }
  return {};
}

}  // namespace fxhost::cli
