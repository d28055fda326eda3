#include "fxhost/cli/commands/run_notation.h"

#include <algorithm>
#include <tuple>

#include "tempo/beat_units.h"

namespace fxhost::cli {

namespace {

const char* MusicXmlUnit(int unit) {
  switch (unit) {
    case kBeatSixteenth: return "16th";
    case kBeatEighth: return "eighth";
    case kBeatHalf: return "half";
    case kBeatWhole: return "whole";
    default: return "quarter";
  }
}

bool Before(const TempoRow& a, const TempoRow& b) {
  return std::tie(a.measure, a.position) < std::tie(b.measure, b.position);
}

TempoNotation::Record Record(const TempoRow& row) { return {row.measure, row.position, row.tempo}; }

}  // namespace

TempoNotation NotationOfRun(const TempoChange& change, const std::string& after,
                            const std::optional<TempoMark>& start, bool printed) {
  TempoNotation notation;
  notation.printed = printed;
  if (start) {
    notation.beatUnit = MusicXmlUnit(start->unit);
    notation.dotted = start->dotted;
    notation.beatQuarters =
        static_cast<double>(BeatLengthEdu(start->unit, start->dotted ? kBeatDotted : kBeatPlain, 1)) / 1024.0;
  }
  std::vector<TempoRow> rows = change.written;
  if (rows.empty()) return notation;
  std::stable_sort(rows.begin(), rows.end(), Before);
  const TempoRow& closing = rows.back();
  notation.closing = Record(closing);
  if (rows.size() < 2) return notation;
  const TempoRow& opening = rows.front();
  notation.opening = Record(opening);
  // The stop tempo: the closing record's, or, where the closing record
  // returns, the region's last step's.
  const TempoRow& lastStep = rows[rows.size() - 2];
  const bool returns = after == "return" ||
                       (after.empty() && rows.size() >= 3 && closing.tempo == opening.tempo &&
                        lastStep.tempo != opening.tempo);
  const std::int32_t stop = returns ? lastStep.tempo : closing.tempo;
  if (stop > opening.tempo) notation.change = TempoNotation::Change::kAccelerando;
  if (stop < opening.tempo) notation.change = TempoNotation::Change::kRitardando;
  notation.aTempo = returns && notation.change != TempoNotation::Change::kNone;
  return notation;
}

}  // namespace fxhost::cli
