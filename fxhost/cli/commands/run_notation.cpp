/*
 * Turns one run of the plug-in into how a written score notates it. TakeDialogChoices fills the
 * gaps in a RunRequest from the dialog's controls as it closed. NotationOfRun then uses that
 * request, the run's TempoChange and the score's rows afterwards to find the run's opening and
 * closing records, whether the change accelerates or slows, whether it ends a tempo, and the beat
 * the printed mark counts in.
 */
#include "fxhost/cli/commands/run_notation.h"

#include <algorithm>
#include <tuple>

#include "dialog/accelrit_controls.h"
#include "tempo/beat_units.h"

namespace fxhost::cli {

namespace {

// Any unit other than the four named ones, the quarter included, gives "quarter".
const char* MusicXmlUnit(int unit) {
  switch (unit) {
    case kBeatSixteenth: return "16th";
    case kBeatEighth: return "eighth";
    case kBeatHalf: return "half";
    case kBeatWhole: return "whole";
    default: return "quarter";
  }
}

// Orders rows by measure, then by position within the measure; tempo is not looked at.
bool Before(const TempoRow& a, const TempoRow& b) {
  return std::tie(a.measure, a.position) < std::tie(b.measure, b.position);
}

TempoNotation::Record Record(const TempoRow& row) { return {row.measure, row.position, row.tempo}; }

}  // namespace

void TakeDialogChoices(const std::vector<ControlView>& controls, RunRequest& request) {
  // True when any control with this id is on; an id no control has counts as off.
  const auto on = [&](short id) {
    return std::any_of(controls.begin(), controls.end(),
                       [id](const ControlView& c) { return c.id == id && c.on; });
  };
  if (!request.start) {
    // Every start-unit button is checked, so the last one on wins; the unit is its offset from the
    // first button, so START_UNIT2 gives unit 2.
    for (short id = QKTM_ID_START_UNIT0; id <= QKTM_ID_START_UNIT4; ++id) {
      if (on(id)) request.start = TempoMark{id - QKTM_ID_START_UNIT0, on(QKTM_ID_START_DOTTED), 0};
    }
  }
  if (request.after.empty()) {
    // Later checks overwrite earlier ones, so "return" wins over "next", and "next" over "last",
    // if several are on.
    if (on(QKTM_ID_AFTER0)) request.after = "last";
    if (on(QKTM_ID_AFTER1)) request.after = "next";
    if (on(QKTM_ID_AFTER2)) request.after = "return";
  }
}

TempoNotation NotationOfRun(const TempoChange& change, const std::vector<TempoRow>& now,
                            const TempoNotation::Record& regionStart, const RunRequest& request) {
  TempoNotation notation;
  notation.printed = request.printed;
  // Without --start the beat fields keep their defaults.
  if (request.start) {
    notation.beatUnit = MusicXmlUnit(request.start->unit);
    notation.dotted = request.start->dotted;
    notation.beatQuarters = static_cast<double>(BeatLengthEdu(
                                request.start->unit, request.start->dotted ? kBeatDotted : kBeatPlain, 1)) /
                            1024.0;
  }
  if (change.written.empty()) return notation;
  // The latest written row, by measure and position, bounds the run's rows at the end.
  const TempoRow& lastWritten = *std::max_element(change.written.begin(), change.written.end(), Before);
  // The run's records as the score holds them now: a record it wrote again
  // as it was is not among those written, but is the run's all the same.
  TempoRow first{regionStart.measure, 0, regionStart.position, 0};
  // Rows from the region's start through lastWritten, both ends included, even those the run
  // rewrote unchanged.
  std::vector<TempoRow> rows;
  for (const TempoRow& row : now) {
    if (!Before(row, first) && !Before(lastWritten, row)) rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(), Before);
  if (rows.empty()) return notation;
  const TempoRow& closing = rows.back();
  notation.closing = Record(closing);
  // A single row gives a closing record but no opening one and no direction.
  if (rows.size() < 2) return notation;
  const TempoRow& opening = rows.front();
  notation.opening = Record(opening);
  // The stop tempo: the closing record's, or, where the closing record
  // returns, the region's last step's.
  const TempoRow& lastStep = rows[rows.size() - 2];
  // Example without --after: tempos 100, 120, 140, 100 make four rows whose closing tempo equals
  // the opening tempo, so the run returns. The stop is 140, giving an accelerando with aTempo.
  // With two rows, 100 then 80, there is no return: stop is 80, a ritardando.
  const bool returns =
      request.after == "return" || (request.after.empty() && rows.size() >= 3 &&
                                    closing.tempo == opening.tempo && lastStep.tempo != opening.tempo);
  const std::int32_t stop = returns ? lastStep.tempo : closing.tempo;
  // A stop equal to the opening tempo sets no direction, and then aTempo stays false even for a
  // return.
  if (stop > opening.tempo) notation.change = TempoNotation::Change::kAccelerando;
  if (stop < opening.tempo) notation.change = TempoNotation::Change::kRitardando;
  notation.aTempo = returns && notation.change != TempoNotation::Change::kNone;
  return notation;
}

}  // namespace fxhost::cli
