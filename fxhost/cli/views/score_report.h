// What fxhost tells about a score's tempo besides the table: how long the
// region and the whole score play, and warnings about records that share a
// place or that the host refused.
#ifndef FXHOST_CLI_VIEWS_SCORE_REPORT_H
#define FXHOST_CLI_VIEWS_SCORE_REPORT_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/document/measure_numbers.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_state.h"

namespace fxhost::cli {

// Seconds as "1:02.35" from a minute on, else "9.60 s".
std::string DurationText(double seconds);

// How long the region (if any) and the whole score play, before and after a
// run (after only, when before is null), repeats and jumps followed; when
// they change the order, the heading says so and lists the passes.
void PrintTiming(std::ostream& out, const Document* before, const Document& after,
                 const std::optional<EREGION>& region, const MeasureNumbers& numbers);

// One line for each place that holds two or more tempo records, naming the
// one playback follows (the last); at most `limit` places, then a count.
std::vector<std::string> SharedPlaceWarnings(const Document& score, const MeasureNumbers& numbers,
                                             std::size_t limit = 8);

// One line for each jump or repeat near the region after which a measure
// starts at another tempo than on its first pass: that tempo and the first's.
std::vector<std::string> PassTempoWarnings(const Document& score, const EREGION& region,
                                           const MeasureNumbers& numbers, std::size_t limit = 8);

// Where a record was written: measure and position.
struct TempoPlace {
  int measure = 0;
  std::int32_t position = 0;
};
// One line for each printed tempo mark of the score that a written record at
// its place overrides: the mark, its measure, what plays, and what keeps it.
std::vector<std::string> ShadowedMarkWarnings(const Document& score, const std::vector<TempoPlace>& written,
                                              const MeasureNumbers& numbers);

// One line for each record the host refused to create.
std::vector<std::string> RefusedRecordWarnings(const std::vector<RefusedTempoRecord>& refused,
                                               const MeasureNumbers& numbers, std::size_t limit = 8);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_VIEWS_SCORE_REPORT_H
