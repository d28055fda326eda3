// The selected region: whether there is one, how long it is, which tempo
// records lie inside it, and their removal.
#ifndef TEMPO_REGION_H
#define TEMPO_REGION_H

#include "frame/host/fx_types.h"

extern "C" {
// The host's answer to "is a region selected?", widened: nonzero when one is.
int QKGEN_SelRegionExists(void);

// The region's length in EDU: the sum over its measures of their durations,
// the end measure cut at endPosition + 1 (unless it runs to the measure's
// end) and the start measure less startPosition. 0 when the start measure
// lies after the end measure.
int QKTM_GetSelectionDuration(EREGION* region);

// 1 when the tempo record of that measure lies inside the region, else 0.
// Only the two boundary measures are tested; the caller visits only measures
// of the region.
short QKTM_IsWithinRegion(short measure, EDTTempo* record, EREGION* region);

// Deletes every tempo record inside the region, walking each measure's
// records from the last index down, and returns how many it deleted.
short QKTM_Remove(EREGION* region);

// Sets UserPrefs.hasTempoData to 1 when the region holds a tempo record, else 0.
void QKTM_PrepareForDialog(EREGION* region);
}

#endif  // TEMPO_REGION_H
