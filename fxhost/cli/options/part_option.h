// --part: which part of a score receives a run's tempo marks, named by its
// id, its number in score order or its name.
#ifndef FXHOST_CLI_OPTIONS_PART_OPTION_H
#define FXHOST_CLI_OPTIONS_PART_OPTION_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "fxhost/base/result.h"
#include "fxhost/formats/score_formats.h"

namespace fxhost::cli {

// The index (0-based) of the part wanted names: an id as the file gives it;
// else a number from 1; else a name, exactly (runs of blanks as one space),
// else in any case. Fails, in one line that lists the parts, where none or
// several match at the first of these that matches any.
Result<std::size_t> ChoosePart(const std::vector<ScorePart>& parts, std::string_view wanted);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_OPTIONS_PART_OPTION_H
