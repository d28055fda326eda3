#include "fxhost/cli/options/measure_beats.h"

#include "fxhost/document/score_timing.h"

namespace fxhost::cli {

namespace {

constexpr std::int32_t kQuarter = 1024;

// Whether a bar of this length in this beat is compound: a multiple of three
// beats, six or more, of an eighth or shorter.
bool Compound(std::int32_t bar, std::int32_t beat) {
  if (beat <= 0 || beat > kQuarter / 2 || bar % beat != 0) return false;
  const std::int32_t beats = bar / beat;
  return beats >= 6 && beats % 3 == 0;
}

}  // namespace

std::vector<std::int32_t> CountingBeats(const Document& score,
                                        const std::vector<std::int32_t>& signatureBeats) {
  const int count = score.MeasureCount();
  std::vector<std::int32_t> base(static_cast<std::size_t>(count));
  for (int m = 1; m <= count; ++m) {
    const auto i = static_cast<std::size_t>(m) - 1;
    const std::int32_t signature = i < signatureBeats.size() ? signatureBeats[i] : 0;
    const std::int32_t divides = BeatLengthOf(score.MeasureDuration(m));
    base[i] = signature > 0 ? signature : divides;
  }
  std::vector<std::int32_t> counting(base);
  for (int m = 1; m <= count; ++m) {
    const auto i = static_cast<std::size_t>(m) - 1;
    bool compound = Compound(score.MeasureDuration(m), base[i]);
    // A short measure (a pickup, a closing part bar) takes its meter from
    // the nearest neighbour in the same beat.
    for (int step = 1; !compound && step <= 2; ++step) {
      const int neighbour = step == 1 ? m + 1 : m - 1;
      if (!score.HasMeasure(neighbour) || base[static_cast<std::size_t>(neighbour) - 1] != base[i]) continue;
      if (score.MeasureDuration(neighbour) > score.MeasureDuration(m))
        compound = Compound(score.MeasureDuration(neighbour), base[i]);
    }
    if (compound) counting[i] = 3 * base[i];
  }
  return counting;
}

}  // namespace fxhost::cli
