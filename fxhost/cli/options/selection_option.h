// The --select option: which region of the score the host hands the plug-in.
//
//   none             no region
//   5-12             measures 5 to 12, whole (printed numbers, where the score has them)
//   #1-#4            the first to the fourth measure, whatever their numbers
//   7                measure 7, whole
//   1:512-2:3071     from measure 1 at EDU 512 to measure 2 at EDU 3071 (both inclusive)
//   3:0-3:end        measure 3 from EDU 0 to its end
#ifndef FXHOST_CLI_OPTIONS_SELECTION_OPTION_H
#define FXHOST_CLI_OPTIONS_SELECTION_OPTION_H

#include <optional>
#include <string>

#include "frame/host/fx_types.h"
#include "fxhost/base/result.h"
#include "fxhost/document/measure_numbers.h"
#include "fxhost/document/score_document.h"

namespace fxhost::cli {

// The region the text selects, empty for "none". Checked against the score:
// measures must exist, positions must lie inside their measure, and the
// region must not end before it starts. Measures are named as numbers names
// them (printed numbers, or #N).
Result<std::optional<EREGION>> ParseSelection(const std::string& text, const Document& score,
                                              const MeasureNumbers& numbers = MeasureNumbers());

// The region as --select would write it.
std::string DescribeRegion(const EREGION& region, const MeasureNumbers& numbers = MeasureNumbers());

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_OPTIONS_SELECTION_OPTION_H
