#include "fxhost/document/score_timing.h"

#include <algorithm>

namespace fxhost {

ScoreTimeline::ScoreTimeline(const Document& score) {
  const int count = score.MeasureCount();
  last_duration_ = count > 0 ? score.MeasureDuration(count) : 4096;
  starts_.assign(static_cast<size_t>(count) + 2, 0);
  for (int m = 1; m <= count; ++m) starts_[m + 1] = starts_[m] + score.MeasureDuration(m);
}

std::int64_t ScoreTimeline::At(int measure, std::int32_t position) const {
  const int count = static_cast<int>(starts_.size()) - 2;
  if (measure < 1) measure = 1;
  const std::int64_t start = measure <= count + 1
                                 ? starts_[measure]
                                 : starts_[count + 1] + std::int64_t{measure - count - 1} * last_duration_;
  return start + position;
}

std::pair<std::int64_t, std::int64_t> ScoreTimeline::Span(const EREGION& region) const {
  const std::int64_t from = At(region.startMeasure, region.startPosition);
  const std::int64_t to = region.endPosition == kRegionToMeasureEnd
                              ? MeasureStart(region.endMeasure + 1)
                              : At(region.endMeasure, region.endPosition) + 1;
  return {from, std::max(from, to)};
}

TempoCurve::TempoCurve(const Document& score, const ScoreTimeline& timeline) {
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
  if (after == steps_.begin()) return std::nullopt;
  return std::prev(after)->second;
}

std::int32_t BeatLengthOf(std::int32_t measureLength) {
  if (measureLength <= 0) return 0;
  for (std::int32_t beat = 1024; beat >= 64; beat /= 2) {
    if (measureLength % beat == 0) return beat;
  }
  return 0;
}

double TempoCurve::Seconds(std::int64_t from, std::int64_t to) const {
  double seconds = 0;
  std::int64_t at = from;
  std::int32_t tempo = At(from).value_or(kDefaultRealTempo);
  auto next = std::upper_bound(steps_.begin(), steps_.end(), from,
                               [](std::int64_t x, const auto& step) { return x < step.first; });
  for (; next != steps_.end() && next->first < to; ++next) {
    seconds += SecondsOf(next->first - at, tempo);
    at = next->first;
    tempo = next->second;
  }
  return seconds + SecondsOf(to - at, tempo);
}

}  // namespace fxhost
