/*
 * Lists a score's tempo records as rows, works out which rows one run removed and wrote, and
 * prints them as a table or as a one-line curve. ListTempoRecords gives the rows that
 * CompareTempoRecords compares before and after a run. The written rows it returns then mark the
 * fresh lines in PrintTempoTable by measure and index. PrintTempoCurve samples the tempo in force
 * across a region's measures through ScoreTimeline and TempoCurve.
 */
#include "fxhost/cli/tempo_listing.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "fxhost/cli/tempo_spec.h"

namespace fxhost::cli {

std::vector<TempoRow> ListTempoRecords(const Document& score) {
  std::vector<TempoRow> rows;
  for (std::uint16_t owner : score.TempoOwners()) {
    // The index counts records within one owner measure from 0. This gives each row a place that
    // PrintTempoTable matches against the written rows.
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
  std::map<Key, int> old_left;  // old records of each kind not yet met after the run
  // These are counts, not sets. With record A twice before and three times after, two are matched
  // and one counts as written.
  for (const TempoRow& row : before) ++old_left[key(row)];
  TempoChange change;
  for (const TempoRow& row : after) {
    auto it = old_left.find(key(row));
    if (it != old_left.end() && it->second > 0) {
      --it->second;
    } else {
      change.written.push_back(row);
    }
  }
  // What no record after the run matched was removed.
  for (const TempoRow& row : before) {
    auto it = old_left.find(key(row));
    if (it->second > 0) {
      --it->second;
      change.removed.push_back(row);
    }
  }
  return change;
}

namespace {

// Inclusive at both ends, and positions matter only in the first and last measure of the region.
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

void PrintTempoTable(std::ostream& out, const Document& score, const std::optional<EREGION>& region,
                     const std::vector<TempoRow>& written, int beatUnit, bool dotted) {
  const int beat = BeatLength(beatUnit, dotted);
  const std::string unit = UnitName(beatUnit, dotted);
  // Covers one measure either side of the region. Without a region the bounds run from 0 to
  // 0x7FFF, which takes in every measure an int16 can number.
  const int first = region ? region->startMeasure - 1 : 0;
  const int last = region ? region->endMeasure + 1 : 0x7FFF;
  char line[160];
  std::snprintf(line, sizeof line, "    %7s %9s %7s %11s %9s\n", "measure", "position", "beat", "real tempo",
                (unit + "/min").c_str());
  out << line;
  int shown = 0;
  const auto fresh_places = Places(written);
  for (const TempoRow& row : ListTempoRecords(score)) {
    if (row.measure < first || row.measure > last) continue;
    const char inside = region && InRegion(*region, row.measure, row.position) ? '>' : ' ';
    const char fresh = fresh_places.count({row.measure, row.index}) ? '+' : ' ';
    const std::string beyond = score.IsBeyondScore(static_cast<std::uint16_t>(row.measure))
                                   ? "  (after the score's last measure)"
                                   : "";
    // The beat column counts from 1: with a beat of 1024 EDU, position 2048 prints 3.00.
    std::snprintf(line, sizeof line, "  %c%c%7d %9d %7.2f %11d %9.1f%s\n", inside, fresh, row.measure,
                  row.position, 1.0 + static_cast<double>(row.position) / beat, row.tempo,
                  BeatsPerMinute(row.tempo, beat), beyond.c_str());
    out << line;
    ++shown;
  }
  // The note is printed when no row fell in the measure range, which includes a score with no
  // records at all.
  if (shown == 0) out << "    (no tempo records" << (region ? " around the region" : "") << ")\n";
}

void PrintTempoCurve(std::ostream& out, const Document& score, const EREGION& region, int beatUnit,
                     bool dotted, int columns) {
  static const char* const kLevels[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
  const int beat = BeatLength(beatUnit, dotted);
  const ScoreTimeline timeline(score);
  const TempoCurve tempo_curve(score, timeline);
  const std::int64_t from = timeline.MeasureStart(region.startMeasure);
  const std::int64_t to = timeline.MeasureStart(region.endMeasure + 1);
  if (to <= from || columns < 1) return;
  std::vector<std::optional<double>> samples;
  double low = 0, high = 0;
  bool any = false;
  for (int c = 0; c < columns; ++c) {
    // Column c samples the start of its equal share of the range. From 0 to 6400 EDU over 64
    // columns, the samples fall at 0, 100, 200 and so on, and the region's end itself is never
    // sampled.
    const std::int64_t at = from + (to - from) * c / columns;
    auto tempo = tempo_curve.At(at);
    if (tempo) {
      const double bpm = BeatsPerMinute(*tempo, beat);
      if (!any || bpm < low) low = bpm;
      if (!any || bpm > high) high = bpm;
      any = true;
      samples.push_back(bpm);
    } else {
      samples.push_back(std::nullopt);
    }
  }
  if (!any) return;
  std::string curve;
  for (const auto& s : samples) {
    // A column before the first tempo record stays blank instead of taking a level.
    if (!s) {
      curve += " ";
      continue;
    }
    // Scales each sample to 0..7 and rounds. Between 60 and 120 per minute, 90 gives 3.5 + 0.5,
    // which is level 4. A flat curve, with high equal to low, draws every column at the lowest
    // level.
    const int level = high > low ? static_cast<int>((*s - low) / (high - low) * 7.0 + 0.5) : 0;
    curve += kLevels[std::clamp(level, 0, 7)];
  }
  char label[96];
  std::snprintf(label, sizeof label, "  %s/min %.1f to %.1f, measures %d to %d:\n",
                UnitName(beatUnit, dotted).c_str(), low, high, region.startMeasure, region.endMeasure);
  out << label << "  " << curve << "\n";
}

}  // namespace fxhost::cli
