#include "fxhost/cli/views/tempo_listing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "fxhost/cli/options/tempo_option.h"

namespace fxhost::cli {

std::vector<TempoRow> ListTempoRecords(const Document& score) {
  std::vector<TempoRow> rows;
  for (std::uint16_t owner : score.TempoOwners()) {
    int index = 0;
    for (const EDTTempo& record : score.TempoRecords(owner)) {
      rows.push_back(TempoRow{owner, index++, record.position, record.realTempo, record.base});
    }
  }
  return rows;
}

TempoChange CompareTempoRecords(const std::vector<TempoRow>& before, const std::vector<TempoRow>& after) {
  // Records have no identity of their own: equal records are matched one to
  // one. Of several equal records after the run, the first ones are the old
  // ones, since the plug-in appends what it creates.
  using Key = std::tuple<int, std::int32_t, std::int32_t, std::int32_t>;
  auto key = [](const TempoRow& r) { return Key{r.measure, r.position, r.tempo, r.base}; };
  std::map<Key, int> oldLeft;  // old records of each kind not yet met after the run
  for (const TempoRow& row : before) ++oldLeft[key(row)];
  TempoChange change;
  for (const TempoRow& row : after) {
    auto it = oldLeft.find(key(row));
    if (it != oldLeft.end() && it->second > 0) {
      --it->second;
    } else {
      change.written.push_back(row);
    }
  }
  // What no record after the run matched was removed.
  for (const TempoRow& row : before) {
    auto it = oldLeft.find(key(row));
    if (it->second > 0) {
      --it->second;
      change.removed.push_back(row);
    }
  }
  return change;
}

namespace {

bool InRegion(const EREGION& region, int measure, std::int32_t position) {
  if (measure < region.startMeasure || measure > region.endMeasure) return false;
  if (measure == region.startMeasure && position < region.startPosition) return false;
  if (measure == region.endMeasure && position > region.endPosition) return false;
  return true;
}

std::set<std::pair<int, int>> Places(const std::vector<TempoRow>& rows) {
  std::set<std::pair<int, int>> places;
  for (const TempoRow& row : rows) places.emplace(row.measure, row.index);
  return places;
}

}  // namespace

namespace {

std::int32_t MeasureBeat(const Document& score, const TableView& view, int measure, std::int32_t fallback) {
  const std::size_t i = static_cast<std::size_t>(measure) - 1;
  if (measure >= 1 && i < view.beatLengths.size() && view.beatLengths[i] > 0) return view.beatLengths[i];
  const std::int32_t beat = BeatLengthOf(score.MeasureDuration(measure));
  return beat > 0 ? beat : fallback;
}

// The rows of the table: the records of the measures around the region, in
// score order, and the record in force at the region's start.
struct TableRows {
  std::vector<const TempoRow*> rows;
  const TempoRow* inForce = nullptr;  // the last record playback meets at or before the region's start
  bool inForceListed = true;          // among the rows, or none
};

// all: every record, in score order.
TableRows SelectRows(const std::vector<TempoRow>& all, const Document& score,
                     const std::optional<EREGION>& region) {
  const int first = region ? region->startMeasure - 1 : 0;
  const int last = region ? region->endMeasure + 1 : 0x7FFF;
  const ScoreTimeline timeline(score);
  TableRows table;
  const TempoRow*& inForce = table.inForce;
  const std::int64_t regionStart = region ? timeline.At(region->startMeasure, region->startPosition) : 0;
  for (const TempoRow& row : all) {
    if (region && timeline.At(row.measure, row.position) <= regionStart &&
        (inForce == nullptr ||
         timeline.At(row.measure, row.position) >= timeline.At(inForce->measure, inForce->position))) {
      inForce = &row;
    }
    if (row.measure >= first && row.measure <= last) table.rows.push_back(&row);
  }
  table.inForceListed = inForce == nullptr || (inForce->measure >= first && inForce->measure <= last);
  return table;
}

int LabelWidth(const TableRows& table, const TableView& view) {
  std::size_t labelWidth = 7;
  for (const TempoRow* row : table.rows)
    labelWidth = std::max(labelWidth, view.numbers.Label(row->measure).size());
  if (!table.inForceListed)
    labelWidth = std::max(labelWidth, view.numbers.Label(table.inForce->measure).size());
  return static_cast<int>(labelWidth);
}

struct RowFormat {
  const Document& score;
  const TableView& view;
  int width;  // of the measure column
  int beat;   // the unit of the beats per minute
  std::set<std::pair<int, int>> freshPlaces;
};

// mark: '>' inside the region, '=' in force at its start, else ' '.
void PrintRow(std::ostream& out, const RowFormat& format, const TempoRow& row, char mark) {
  const char fresh = format.freshPlaces.count({row.measure, row.index}) ? '+' : ' ';
  const std::string beyond = format.score.IsBeyondScore(static_cast<std::uint16_t>(row.measure))
                                 ? "  (after the score's last measure)"
                             : mark == '=' ? "  (in force at the region's start)"
                                           : "";
  const std::int32_t measureBeat = MeasureBeat(format.score, format.view, row.measure, format.beat);
  char line[200];
  std::snprintf(line, sizeof line, "  %c%c%*s %9d %7.2f %11d %9.1f%s\n", mark, fresh, format.width,
                format.view.numbers.Label(row.measure).c_str(), row.position,
                1.0 + static_cast<double>(row.position) / measureBeat, row.tempo,
                BeatsPerMinute(row.tempo, format.beat), beyond.c_str());
  out << line;
}

// The rows, a long table summarised by its first and last rows unless all are asked for.
void PrintRows(std::ostream& out, const RowFormat& format, const std::vector<const TempoRow*>& rows,
               const std::optional<EREGION>& region) {
  const std::size_t half = 15;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!format.view.all && rows.size() > kSummarisedRows && i == half) {
      out << "    ... " << rows.size() - 2 * half << " more tempo records (--all lists them) ...\n";
      i = rows.size() - half - 1;
      continue;
    }
    const TempoRow& row = *rows[i];
    PrintRow(out, format, row, region && InRegion(*region, row.measure, row.position) ? '>' : ' ');
  }
}

}  // namespace

void PrintTempoTable(std::ostream& out, const Document& score, const std::optional<EREGION>& region,
                     const std::vector<TempoRow>& written, const TableView& view) {
  const int beat = BeatLength(view.beatUnit, view.dotted);
  const std::string unit = UnitName(view.beatUnit, view.dotted);
  std::vector<TempoRow> all = ListTempoRecords(score);
  // Score order: by measure, then position; records at one place keep their index order.
  std::stable_sort(all.begin(), all.end(), [](const TempoRow& a, const TempoRow& b) {
    return a.measure != b.measure ? a.measure < b.measure : a.position < b.position;
  });
  const TableRows table = SelectRows(all, score, region);
  const int width = LabelWidth(table, view);
  char line[200];
  std::snprintf(line, sizeof line, "    %*s %9s %7s %11s %9s\n", width, "measure", "position", "beat",
                "real tempo", (unit + "/min").c_str());
  out << line;
  const RowFormat format{score, view, width, beat, Places(written)};
  if (!table.inForceListed) PrintRow(out, format, *table.inForce, '=');
  PrintRows(out, format, table.rows, region);
  if (table.rows.empty()) out << "    (no tempo records" << (region ? " around the region" : "") << ")\n";
  if (region && table.inForce == nullptr) {
    out << "    (no tempo record at or before the region's start: playback takes q=120 there)\n";
  }
}

namespace {

// The lowest and highest tempo in force anywhere from one score position up
// to another: the one in force at the first, and every record after it that
// holds for some time. Sampling the curve instead misses short steps that the
// table lists.
std::optional<std::pair<std::int32_t, std::int32_t>> TempoRange(const TempoCurve& curve, std::int64_t from,
                                                                std::int64_t to) {
  std::optional<std::pair<std::int32_t, std::int32_t>> range;
  auto take = [&range](std::int32_t tempo) {
    range = range ? std::pair{std::min(range->first, tempo), std::max(range->second, tempo)}
                  : std::pair{tempo, tempo};
  };
  if (const std::optional<std::int32_t> inForce = curve.At(from)) take(*inForce);
  const auto& steps = curve.Steps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const bool overtaken = i + 1 < steps.size() && steps[i + 1].first == steps[i].first;
    if (steps[i].first > from && steps[i].first < to && !overtaken) take(steps[i].second);
  }
  return range;
}

}  // namespace

void PrintTempoCurve(std::ostream& out, const Document& score, const EREGION& region, const TableView& view,
                     int columns) {
  const int beatUnit = view.beatUnit;
  const bool dotted = view.dotted;
  static const char* const kLevels[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
  const int beat = BeatLength(beatUnit, dotted);
  const ScoreTimeline timeline(score);
  const TempoCurve tempoCurve(score, timeline);
  // The region's own span, as the table marks its records inside it.
  const auto [from, to] = timeline.Span(region);
  if (to <= from || columns < 1) return;
  const auto range = TempoRange(tempoCurve, from, to);
  if (!range) return;
  const double low = BeatsPerMinute(range->first, beat), high = BeatsPerMinute(range->second, beat);
  std::vector<std::optional<double>> samples;
  for (int c = 0; c < columns; ++c) {
    const std::optional<std::int32_t> tempo = tempoCurve.At(from + (to - from) * c / columns);
    samples.push_back(tempo ? std::optional<double>(BeatsPerMinute(*tempo, beat)) : std::nullopt);
  }
  std::string curve;
  for (const auto& s : samples) {
    if (!s) {
      curve += " ";
      continue;
    }
    const int level = high > low ? static_cast<int>(std::lround((*s - low) / (high - low) * 7.0)) : 0;
    curve += kLevels[std::clamp(level, 0, 7)];
  }
  char label[160];
  std::snprintf(label, sizeof label, "  %s/min %.1f to %.1f, measures %s to %s:\n",
                UnitName(beatUnit, dotted).c_str(), low, high,
                view.numbers.Label(region.startMeasure).c_str(),
                view.numbers.Label(region.endMeasure).c_str());
  out << label << "  " << curve << "\n";
}

}  // namespace fxhost::cli
