// The tempo records of a score as the command line shows them: rows in score
// order, what one invocation removed and wrote, and where each record lies on
// the score's time line.
#ifndef FXHOST_CLI_VIEWS_TEMPO_LISTING_H
#define FXHOST_CLI_VIEWS_TEMPO_LISTING_H

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/document/measure_numbers.h"
#include "fxhost/document/score_document.h"
#include "fxhost/document/score_timing.h"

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

// How the tables show a score: its measures' printed numbers and beats, the
// beat unit tempos are counted in, and whether a long table is listed whole.
struct TableView {
  MeasureNumbers numbers;
  // The beat of each measure's time signature in EDU; where absent or 0, the
  // beat that measure's length suggests (fxhost::BeatLengthOf).
  std::vector<std::int32_t> beatLengths;
  int beatUnit = 2;  // the tempo column's unit, as the dialog's unit buttons
  bool dotted = false;
  bool all = false;  // list every row however many
};

// Tables longer than this show their first and last rows and a count.
constexpr std::size_t kSummarisedRows = 40;

// The table of records around a region (one measure either side; every
// record when there is no region), in score order, marking records inside
// the region (>), the ones just written (+) and the one in force at the
// region's start when it lies further back (=). The beat column counts in
// the measure's own beat; beats per minute are of the view's unit.
void PrintTempoTable(std::ostream& out, const Document& score, const std::optional<EREGION>& region,
                     const std::vector<TempoRow>& written, const TableView& view);

// A one-line picture of the tempo across the region, eight levels per
// character, with the lowest and highest beats per minute of the records in
// force over the region (the '=' and '>' rows of the table).
void PrintTempoCurve(std::ostream& out, const Document& score, const EREGION& region, const TableView& view,
                     int columns = 64);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_VIEWS_TEMPO_LISTING_H
