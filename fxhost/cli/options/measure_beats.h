// The beat a musician counts a measure in, for --select positions and the
// tables' beat column alike, so that a position written as beat 3 shows as
// beat 3.00.
//
// - The beat of the measure's time signature (a quarter in 4/4 and 3/4, a
//   half in 2/2), or where the score gives none, the longest note value up
//   to a quarter that divides the measure.
// - Compound meters count dotted beats, as they are conducted: a time
//   signature of six, nine or twelve (any multiple of three from six) eighths
//   or shorter notes counts dotted quarters (6/8 has two beats, 12/8 four),
//   and so on for sixteenths. 3/8 keeps three eighths.
// - A measure shorter than its time signature (a pickup) counts in the beat
//   of the measures next to it, from its own start: a 6/8 pickup of one
//   eighth has beat 1 only.
#ifndef FXHOST_CLI_OPTIONS_MEASURE_BEATS_H
#define FXHOST_CLI_OPTIONS_MEASURE_BEATS_H

#include <cstdint>
#include <vector>

#include "fxhost/document/score_document.h"

namespace fxhost::cli {

// The counting beat of every measure in EDU (index 0 is measure 1), from the
// beat of each measure's time signature (0 or missing where none says); 0
// for a measure that no note value up to a quarter divides.
std::vector<std::int32_t> CountingBeats(const Document& score,
                                        const std::vector<std::int32_t>& signatureBeats);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_OPTIONS_MEASURE_BEATS_H
