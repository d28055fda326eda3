#include "tempo/region.h"

#include <cstdint>

#include "frame/host/fx_functions.h"
#include "tempo/edu_arithmetic.h"
#include "tempo/settings.h"

namespace {

// An index is a signed 16-bit key field: no host can number more records than
// this for one measure, so a host that claims more cannot keep a walk going.
constexpr int kLastIndex = INT16_MAX;

EDataKey TempoKey(int measure, int index) {
  return EDataKey{static_cast<std::uint16_t>(measure), static_cast<std::int16_t>(index)};
}

bool LoadTempoRecord(EDataKey* key, EDTTempo* record) {
  int size = sizeof(EDTTempo);
  return FX_LoadEData(ot_TEMPO, key, record, &size, PDK_INTERFACE_VERSION) != 0;
}

// The number of records of the measure: the first index the host has no record for.
int CountTempoRecords(int measure) {
  int index = 0;
  for (; index <= kLastIndex; ++index) {
    EDataKey key = TempoKey(measure, index);
    int size = sizeof(EDTTempo);
    if (FX_LoadEData(ot_TEMPO, &key, nullptr, &size, PDK_INTERFACE_VERSION) == 0) break;
  }
  return index;
}

}  // namespace

int QKGEN_SelRegionExists(void) {
  // The host fills these; the plug-in only wants the answer.
  unsigned char regions[8] = {};
  unsigned char selection[24] = {};
  unsigned char extra[24] = {};
  return FX_GetCurERegions(regions, selection, extra, PDK_INTERFACE_VERSION);
}

int QKTM_GetSelectionDuration(EREGION* region) {
  if (region == nullptr) return 0;
  const EREGION r = *region;
  if (r.startMeasure > r.endMeasure) return 0;
  std::int32_t total = 0;
  for (int m = r.startMeasure; m <= r.endMeasure; ++m) {
    std::int32_t d = FX_GetMeasureDuration(0, static_cast<short>(m), PDK_INTERFACE_VERSION);
    if (m == r.endMeasure && r.endPosition != kRegionToMeasureEnd) d = r.endPosition + 1;
    if (m == r.startMeasure) d = EduSub(d, r.startPosition);
    total = EduAdd(total, d);
  }
  return total;
}

short QKTM_IsWithinRegion(short measure, EDTTempo* record, EREGION* region) {
  if (record == nullptr || region == nullptr) return 0;
  const EREGION r = *region;
  if (measure == r.startMeasure && record->position < r.startPosition) return 0;
  if (measure == r.endMeasure && record->position > r.endPosition) return 0;
  return 1;
}

short QKTM_Remove(EREGION* region) {
  if (region == nullptr) return 0;
  EREGION r = *region;
  if (r.startMeasure > r.endMeasure) return 0;
  int removed = 0;
  for (int m = r.startMeasure; m <= r.endMeasure; ++m) {
    // Downward, so that a host renumbering the records after a deleted one
    // only moves records that the walk has already passed.
    for (int index = CountTempoRecords(m) - 1; index >= 0; --index) {
      EDataKey key = TempoKey(m, index);
      EDTTempo record{};
      if (!LoadTempoRecord(&key, &record)) break;
      if (QKTM_IsWithinRegion(static_cast<short>(m), &record, &r)) {
        (void)FX_DeleteEData(ot_TEMPO, &key, PDK_INTERFACE_VERSION);
        ++removed;
      }
    }
  }
  return static_cast<short>(removed);
}

void QKTM_PrepareForDialog(EREGION* region) {
  UserPrefs.hasTempoData = 0;
  if (region == nullptr) return;
  EREGION r = *region;
  if (r.startMeasure > r.endMeasure) return;
  for (int m = r.startMeasure; m <= r.endMeasure; ++m) {
    for (int index = 0; index <= kLastIndex; ++index) {
      EDataKey key = TempoKey(m, index);
      EDTTempo record{};
      if (!LoadTempoRecord(&key, &record)) break;
      if (QKTM_IsWithinRegion(static_cast<short>(m), &record, &r)) {
        UserPrefs.hasTempoData = 1;
        break;
      }
    }
  }
}
