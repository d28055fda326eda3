/*
 * Places measures and positions on an EDU time line, builds the tempo curve from the document's
 * records, and unrolls the score into played passes. ScoreTimeline is built first. TempoCurve
 * places each record on it and sorts the records by place. PlayedScore copies the curve's records
 * into each pass of PlaybackOrder, shifted onto a played time line where the passes follow one
 * another end to end, and answers tempo, length and seconds questions there. SecondsAlong adds up
 * seconds across tempo changes for both curves.
 */
#include "fxhost/document/score_timing.h"

#include <algorithm>

namespace fxhost {

ScoreTimeline::ScoreTimeline(const Document& score) {
  const int count = score.MeasureCount();
  // last_duration_ extends the time line past the score. With no measures, each measure counts as
  // 4096 EDU.
  last_duration_ = count > 0 ? score.MeasureDuration(count) : 4096;
  // Index 0 is unused, starts_[1] is 0 and starts_[count + 1] is the end. Durations 4096 and 3072
  // give {0, 0, 4096, 7168}.
  starts_.assign(static_cast<size_t>(count) + 2, 0);
  for (int m = 1; m <= count; ++m) starts_[m + 1] = starts_[m] + score.MeasureDuration(m);
}

std::int64_t ScoreTimeline::At(int measure, std::int32_t position) const {
  const int count = static_cast<int>(starts_.size()) - 2;
  if (measure < 1) measure = 1;
  // Measures below 1 count as 1, and measures past the end go on by the last duration. With the
  // durations above, measure 5 starts at 7168 + 2 * 3072 = 13312.
  const std::int64_t start = measure <= count + 1
                                 ? starts_[measure]
                                 : starts_[count + 1] + std::int64_t{measure - count - 1} * last_duration_;
  return start + position;
}

std::pair<std::int64_t, std::int64_t> ScoreTimeline::Span(const EREGION& region) const {
  const std::int64_t from = At(region.startMeasure, region.startPosition);
  // kRegionToMeasureEnd runs to the end of endMeasure. Otherwise the +1 takes in endPosition
  // itself, and max keeps a reversed region from going negative.
  const std::int64_t to = region.endPosition == kRegionToMeasureEnd
                              ? MeasureStart(region.endMeasure + 1)
                              : At(region.endMeasure, region.endPosition) + 1;
  return {from, std::max(from, to)};
}

TempoCurve::TempoCurve(const Document& score, const ScoreTimeline& timeline) {
  // TempoOwners is ascending and each owner's records are in index order, which is the order the
  // stable sort keeps among equal places.
  for (std::uint16_t owner : score.TempoOwners()) {
    for (const EDTTempo& record : score.TempoRecords(owner)) {
      steps_.emplace_back(timeline.At(owner, record.position), record.realTempo);
    }
  }
  // A stable sort keeps index order among records at one place, so the later
  // index comes last and wins.
  std::stable_sort(steps_.begin(), steps_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::optional<std::int32_t> TempoCurve::At(std::int64_t scorePosition) const {
  auto after = std::upper_bound(steps_.begin(), steps_.end(), scorePosition,
                                [](std::int64_t at, const auto& step) { return at < step.first; });
  // No step lies at or before the position, so no record is in force yet.
  if (after == steps_.begin()) return std::nullopt;
  return std::prev(after)->second;
}

std::int32_t BeatLengthOf(std::int32_t measureLength) {
  if (measureLength <= 0) return 0;
  // Tries 1024, 512, 256, 128 and 64 in turn. 3072 gives 1024, 1536 gives 512, and 1000 gives 0
  // because 64 leaves 40 over.
  for (std::int32_t beat = 1024; beat >= 64; beat /= 2) {
    if (measureLength % beat == 0) return beat;
  }
  return 0;
}

namespace {

// The seconds from one point to another along tempo steps (point, real tempo)
// in order, starting at the tempo in force at from.
double SecondsAlong(const std::vector<std::pair<std::int64_t, std::int32_t>>& steps, std::int64_t from,
                    std::int64_t to, std::int32_t tempo) {
  double seconds = 0;
  std::int64_t at = from;
  // The first step strictly after from; steps at from already hold in the tempo the caller passes.
  auto next = std::upper_bound(steps.begin(), steps.end(), from,
                               [](std::int64_t x, const auto& step) { return x < step.first; });
  // Each step before to closes a segment at the running tempo, and its own tempo then takes over.
  // Steps at or after to play no part.
  for (; next != steps.end() && next->first < to; ++next) {
    seconds += SecondsOf(next->first - at, tempo);
    at = next->first;
    tempo = next->second;
  }
  return seconds + SecondsOf(to - at, tempo);
}

}  // namespace

double TempoCurve::Seconds(std::int64_t from, std::int64_t to) const {
  // Before the first record, playback starts at q=120.
  return SecondsAlong(steps_, from, to, At(from).value_or(kDefaultRealTempo));
}

PlayedScore::PlayedScore(const Document& score) {
  const ScoreTimeline timeline(score);
  const TempoCurve curve(score, timeline);
  // The record that plays at each place: the last of those there.
  std::vector<std::pair<std::int64_t, std::int32_t>> records;
  for (const auto& step : curve.Steps()) {
    // Steps at one place come in index order, so each replaces the one before it there, leaving
    // only the last index.
    if (!records.empty() && records.back().first == step.first) records.pop_back();
    records.push_back(step);
  }
  // An ending that leads back gives back, on its last 2 EDU (MuseScore: its
  // last 480th of a quarter), the tempo that held where it began, so that
  // the next pass starts as the one before it did.
  constexpr std::int64_t kGiveBack = 2;
  for (const PlayedPass& measures : PlaybackOrder(score.Playback(), score.MeasureCount())) {
    // The pass starts on the played line where the passes before it ended. If measures 1 to 2 span
    // 7168 EDU, the next pass starts at 7168.
    Pass pass{measures, timeline.MeasureStart(measures.first), timeline.MeasureStart(measures.last + 1),
              length_};
    // The first record at or after the pass's start. A pass with no record at its start adds no
    // step there, so the tempo last played goes on.
    auto record = std::lower_bound(records.begin(), records.end(), pass.from,
                                   [](const auto& r, std::int64_t at) { return r.first < at; });
    for (; record != records.end() && record->first < pass.to; ++record) {
      steps_.emplace_back(pass.at + record->first - pass.from, record->second);
    }
    if (measures.endingFirst != 0) {
      // Two EDU before the pass ends on the played line.
      const std::int64_t back = pass.at + (pass.to - pass.from) - kGiveBack;
      const std::int32_t held =
          curve.At(timeline.MeasureStart(measures.endingFirst) - 1).value_or(kDefaultRealTempo);
      // A step is added only when the pass is longer than 2 EDU, no step already lies at or after
      // that point, and the tempo there differs, which keeps steps_ strictly ascending.
      if (back > pass.at && (steps_.empty() || steps_.back().first < back) && TempoAt(back) != held) {
        steps_.emplace_back(back, held);
      }
    }
    length_ += pass.to - pass.from;
    passes_.push_back(pass);
  }
}

int PlayedScore::PlayedMeasures() const {
  int count = 0;
  // Both first and last measure count, so measures 3 to 5 are three.
  for (const Pass& pass : passes_) count += pass.measures.last - pass.measures.first + 1;
  return count;
}

std::int32_t PlayedScore::TempoAt(std::int64_t played) const {
  auto after = std::upper_bound(steps_.begin(), steps_.end(), played,
                                [](std::int64_t at, const auto& step) { return at < step.first; });
  return after == steps_.begin() ? kDefaultRealTempo : std::prev(after)->second;
}

double PlayedScore::PlayedSeconds(std::int64_t from, std::int64_t to) const {
  return SecondsAlong(steps_, from, to, TempoAt(from));
}

double PlayedScore::Seconds(std::int64_t from, std::int64_t to) const {
  double seconds = 0;
  for (const Pass& pass : passes_) {
    // Each pass is clipped to the stretch, so a stretch played twice counts its seconds twice.
    const std::int64_t lo = std::max(from, pass.from), hi = std::min(to, pass.to);
    if (lo < hi) seconds += PlayedSeconds(pass.at + lo - pass.from, pass.at + hi - pass.from);
  }
  return seconds;
}

std::pair<int, int> PlayedScore::PassesThrough(std::int64_t from, std::int64_t to) const {
  if (from >= to) return {0, 0};
  // +1 where a pass starts to cover the stretch, -1 where it stops.
  std::vector<std::pair<std::int64_t, int>> edges{{from, 0}, {to, 0}};
  for (const Pass& pass : passes_) {
    const std::int64_t lo = std::max(from, pass.from), hi = std::min(to, pass.to);
    if (lo < hi) {
      edges.emplace_back(lo, 1);
      edges.emplace_back(hi, -1);
    }
  }
  // Points sort ascending, and all edges at one point are applied before it is read.
  std::sort(edges.begin(), edges.end());
  int covered = 0, fewest = -1, most = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    covered += edges[i].second;
    // Counts are read only after a point's last edge, and points at or after to are skipped.
    // Passes over [0,100) and [50,100) read 1 at 0 and 2 at 50, giving {1, 2}.
    const bool last = i + 1 == edges.size() || edges[i + 1].first != edges[i].first;
    if (!last || edges[i].first >= to) continue;
    fewest = fewest < 0 ? covered : std::min(fewest, covered);
    most = std::max(most, covered);
  }
  return {std::max(fewest, 0), most};
}

}  // namespace fxhost
