// Tempo texts of the command line: a beat unit, an optional dot and a count
// of beats per minute, as a musician writes a metronome mark.
//
//   q=120    quarter = 120        units: s sixteenth, e eighth, q quarter,
//   h.=40    dotted half = 40            h half, w whole
#ifndef FXHOST_CLI_OPTIONS_TEMPO_OPTION_H
#define FXHOST_CLI_OPTIONS_TEMPO_OPTION_H

#include <string>

#include "fxhost/base/result.h"
#include "fxhost/document/real_tempo.h"
#include "tempo/beat_units.h"

namespace fxhost::cli {

struct TempoMark {
  int unit = kBeatQuarter;  // BeatUnit, as the dialog's unit buttons
  bool dotted = false;
  int count = 0;  // beats per minute
};

// The mark, or what is wrong with the text. The count is not range-checked
// here: judging it is the dialog's job.
Result<TempoMark> ParseTempoMark(const std::string& text);

// "q", "h." and so on.
std::string UnitName(int unit, bool dotted);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_OPTIONS_TEMPO_OPTION_H
