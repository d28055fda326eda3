// The score's tempo as a Standard MIDI File that a sequencer or DAW imports:
// format 1 with one conductor track, 1024 ticks a quarter (one tick an EDU,
// so every position stays exact), a time signature wherever the measure
// length changes and a tempo change (microseconds a quarter) wherever playback
// meets a tempo record.
//
// Time signatures: the Document keeps measure lengths, not signatures, so a
// length is written in quarters when it is a whole number of them, else in
// eighths, sixteenths and so on (4096 EDU is 4/4, 3584 is 7/8; a 12/8 measure
// comes out as 6/4, which has the same bar lines). A length no 64th divides
// (a tuplet-length measure) gets no time signature of its own.
// Tempo: 1024 * 65536 * 1000 / realTempo microseconds a quarter, rounded to
// the nearest; of several records at one place only the one playback follows
// is written. The file covers the score; a record after its end (a closing
// record past the last measure) is left out.
#ifndef FXHOST_FORMATS_MIDI_MIDI_FILE_H
#define FXHOST_FORMATS_MIDI_MIDI_FILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"
#include "fxhost/document/real_tempo.h"
#include "fxhost/document/score_document.h"

namespace fxhost {

constexpr int kMidiTicksPerQuarter = 1024;

struct FXHOST_API MidiTempoMap {
  std::string bytes;
  std::vector<std::string> warnings;  // tempos a MIDI file cannot hold, clamped
};

FXHOST_API MidiTempoMap TempoMapMidi(const Document& score);

}  // namespace fxhost

#endif  // FXHOST_FORMATS_MIDI_MIDI_FILE_H
