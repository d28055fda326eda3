#include "tempo/generation.h"

#include <cstdint>

#include "frame/host/fx_functions.h"
#include "tempo/beat_units.h"
#include "tempo/edu_arithmetic.h"
#include "tempo/region.h"

namespace {

constexpr std::int64_t kTempoBase = 1000;

// The grid of the stepped records, in EDU.
constexpr std::int64_t kStep = 256;
// A step gets a record only when the distance since the last record times the
// last tempo reaches this: at slow tempos the records thin out, and from a
// tempo of 80004 on (this / 256) every step gets one.
constexpr std::int64_t kSpacing = 20481024;
// The change is computed in finer steps near the start of the region and in
// whole hundreds and thousands further on.
constexpr std::int64_t kHundredsFrom = 15001;
constexpr std::int64_t kThousandsFrom = 200001;

// The tempo at P EDU into the region of length D: S plus P/D of the difference.
std::int64_t SteppedTempo(std::int64_t S, std::int64_t diff, std::int64_t P, std::int64_t D) {
  if (P < kHundredsFrom) return S + diff * P / D;
  if (P < kThousandsFrom) return S + (diff / 100 * P / D) * 100;
  return S + (diff / 1000 * P / D) * 1000;
}

void WriteSteppedRecords(const EREGION& r, std::int32_t S, std::int32_t E, std::int32_t D) {
  const std::int64_t diff = std::int64_t{E} - S;
  std::int64_t B = 0;  // EDU of the region before the current measure
  std::int64_t lastP = 0;
  std::int64_t lastTempo = 0;
  for (int m = r.startMeasure; m <= r.endMeasure; ++m) {
    const std::int32_t duration = FX_GetMeasureDuration(0, static_cast<short>(m), PDK_INTERFACE_VERSION);
    if (duration == 0) continue;
    const std::int32_t first = m == r.startMeasure ? r.startPosition : 0;
    const std::int32_t limit =
        m == r.endMeasure && r.endPosition != kRegionToMeasureEnd ? r.endPosition + 1 : duration;
    for (std::int64_t pos = first, P = B; pos < limit; pos += kStep, P += kStep) {
      // A region is at most 2^31 - 1 EDU long; positions beyond that only
      // arise from a host whose durations contradict each other, and would
      // overflow the products below.
      if (P > INT32_MAX) break;
      if (P < INT32_MIN) continue;
      const bool regionStart = pos == first && B == 0;
      if (!regionStart && (P - lastP) * lastTempo < kSpacing) continue;
      const auto tempo = static_cast<std::int32_t>(SteppedTempo(S, diff, P, D));
      (void)QKTM_InsertTempoMark(static_cast<short>(m), static_cast<int>(pos), tempo);
      lastP = P;
      lastTempo = tempo;
    }
    B += std::int64_t{limit} - first;
  }
}

}  // namespace

int QKTM_CalcRealTempo(short unit, short count, short modifier, short divisor) {
  const std::int64_t beat = BeatLengthEdu(unit, modifier, divisor);
  // Two truncations, in this order, are part of the value: a single division
  // of count x beat x 65536 by 60000 can come out one higher.
  const std::int64_t x = std::int64_t{count} * beat * 4096;
  const std::int64_t y = x / 60;
  return static_cast<std::int32_t>(y * 16 / 1000);
}

short QKTM_InsertTempoMark(short measure, int position, int realTempo) {
  EDataKey key{static_cast<std::uint16_t>(measure), -1};
  EDTTempo record{position, realTempo, static_cast<std::int32_t>(kTempoBase)};
  return FX_CreateEData(ot_TEMPO, &key, &record, sizeof record, PDK_INTERFACE_VERSION);
}

short QKTM_StartProcess(structUserPrefs* prefs, EREGION* region) {
  if (prefs == nullptr || region == nullptr) return 0;
  const structUserPrefs p = *prefs;
  const EREGION r = *region;
  const std::int32_t S = QKTM_CalcRealTempo(p.startUnit, p.startBpm, p.startModifier, kTempoDivisor);
  const std::int32_t E = QKTM_CalcRealTempo(p.stopUnit, p.stopBpm, p.stopModifier, kTempoDivisor);
  // The length is taken before anything is removed.
  const std::int32_t D = QKTM_GetSelectionDuration(region);
  (void)QKTM_Remove(region);

  // Every stepped tempo is S plus a share P / D of the change. A region of no
  // length (or, from a faulty host, an end before its start) has nothing to
  // spread the change over: it gets no stepped records, only the closing one.
  if (r.startMeasure <= r.endMeasure && D > 0) WriteSteppedRecords(r, S, E, D);

  const bool toMeasureEnd = r.endPosition == kRegionToMeasureEnd;
  const auto afterMeasure = static_cast<short>(toMeasureEnd ? r.endMeasure + 1 : r.endMeasure);
  const std::int32_t afterPosition = toMeasureEnd ? 0 : r.endPosition + 1;
  switch (p.afterRegion) {
    case kAfterStopAfter: return QKTM_InsertTempoMark(afterMeasure, afterPosition, E);
    case kAfterStartAfter: return QKTM_InsertTempoMark(afterMeasure, afterPosition, S);
    default: {
      // kAfterStopOnLastUnit, and any value the dialog never stores.
      const std::int32_t lastUnit =
          toMeasureEnd ? EduSub(FX_GetMeasureDuration(0, r.endMeasure, PDK_INTERFACE_VERSION), 1)
                       : r.endPosition;
      return QKTM_InsertTempoMark(r.endMeasure, lastUnit, E);
    }
  }
}
