// The tempo records of a score as the command line shows them: rows in score
// order, what one invocation removed and wrote, and where each record lies on
// the score's time line.
#ifndef FXHOST_CLI_TEMPO_LISTING_H
#define FXHOST_CLI_TEMPO_LISTING_H

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/score_document.h"

namespace fxhost::cli {

struct TempoRow {
  int measure = 0;
  int index = 0;
  std::int32_t position = 0;
  std::int32_t tempo = 0;
  std::int32_t base = 1000;
  bool SameRecord(const TempoRow& other) const {
    return measure == other.measure && position == other.position && tempo == other.tempo &&
           base == other.base;
  }
};

// Every tempo record, by measure and then index.
std::vector<TempoRow> ListTempoRecords(const Document& score);

struct TempoChange {
  std::vector<TempoRow> removed;  // in the score before, not after
  std::vector<TempoRow> written;  // in the score after, not before; by measure and index
};
TempoChange CompareTempoRecords(const std::vector<TempoRow>& before, const std::vector<TempoRow>& after);

// EDU from the start of measure 1 to points of the score. Measures past the
// last one are counted with the last measure's duration, so that a record
// after the score's end still has a place.
class ScoreTimeline {
 public:
  explicit ScoreTimeline(const Document& score);
  std::int64_t At(int measure, std::int32_t position) const;
  std::int64_t MeasureStart(int measure) const { return At(measure, 0); }

 private:
  std::vector<std::int64_t> starts_;  // [m] = start of measure m, for 1..count+1
  std::int32_t last_duration_;
};

// The tempo in force along the score: each record holds until the next.
class TempoCurve {
 public:
  TempoCurve(const std::vector<TempoRow>& rows, const ScoreTimeline& timeline);
  // The tempo in force at a score position, or empty before the first record.
  std::optional<std::int32_t> At(std::int64_t scorePosition) const;
  // Records as (score position, tempo), in playback order.
  const std::vector<std::pair<std::int64_t, std::int32_t>>& Steps() const { return steps_; }

 private:
  std::vector<std::pair<std::int64_t, std::int32_t>> steps_;
};

// The table of records around a region (one measure either side; every
// record when there is no region), marking records inside the region (>) and
// the ones just written (+), with beats per minute of the given beat.
void PrintTempoTable(std::ostream& out, const Document& score, const std::optional<EREGION>& region,
                     const std::vector<TempoRow>& written, int beatUnit, bool dotted);

// A one-line picture of the tempo across the region's measures, eight levels
// per character, with the lowest and highest beats per minute.
void PrintTempoCurve(std::ostream& out, const Document& score, const EREGION& region, int beatUnit,
                     bool dotted, int columns = 64);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_TEMPO_LISTING_H
