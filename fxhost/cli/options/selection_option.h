// The --select option: which region of the score the host hands the plug-in.
//
//   none             no region
//   5-12             measures 5 to 12, whole (printed numbers, where the score has them)
//   #1-#4            the first to the fourth measure, whatever their numbers
//   7                measure 7, whole
//   1:512-2:3071     from measure 1 at EDU 512 to measure 2 at EDU 3071 (both inclusive)
//   3:0-3:end        measure 3 from EDU 0 to its end
//   5.3-8.1          from beat 3 of measure 5 to beat 1 of measure 8
//   5.2+1/2-5.4      from halfway through beat 2 of measure 5 to its beat 4
//
// Beats are those a musician counts (measure_beats.h: 6/8 has two dotted
// quarters), numbered from 1 at the measure's start; a part of a beat after
// the plus sign is a fraction below 1, and a position between EDU is taken
// to the nearest (halves up). An end is a point like a start: the region
// ends at that beat.
#ifndef FXHOST_CLI_OPTIONS_SELECTION_OPTION_H
#define FXHOST_CLI_OPTIONS_SELECTION_OPTION_H

#include <optional>
#include <string>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/base/result.h"
#include "fxhost/document/measure_numbers.h"
#include "fxhost/document/score_document.h"

namespace fxhost::cli {

// The region the text selects, empty for "none". Checked against the score:
// measures must exist, positions must lie inside their measure, and the
// region must not end before it starts. Measures are named as numbers names
// them (printed numbers, or #N). countingBeats holds each measure's beat in
// EDU (CountingBeats); a measure it leaves out or gives 0 counts quarters.
Result<std::optional<EREGION>> ParseSelection(const std::string& text, const Document& score,
                                              const MeasureNumbers& numbers = MeasureNumbers(),
                                              const std::vector<std::int32_t>& countingBeats = {});

// The region as --select would write it.
std::string DescribeRegion(const EREGION& region, const MeasureNumbers& numbers = MeasureNumbers());

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_OPTIONS_SELECTION_OPTION_H
