// Accelerando and ritardando: the tempo conversion and the run that writes the
// gradual change into the region as host tempo records.
#ifndef TEMPO_GENERATION_H
#define TEMPO_GENERATION_H

#include "frame/host/fx_types.h"
#include "tempo/settings.h"

extern "C" {
// The real tempo (EDU per millisecond times 65536) of count beats per minute
// of the beat unit with that index and modifier (BeatLengthEdu); the value is
// count x beat x 4096 / 60, truncated, then x 16 / 1000, truncated.
int QKTM_CalcRealTempo(short unit, short count, short modifier, short divisor);

// Creates one tempo record {position, realTempo, base 1000} as a new record of
// the measure; returns the host's result.
short QKTM_InsertTempoMark(short measure, int position, int realTempo);

// One run: removes the region's tempo records, writes the stepped records of
// the change from the start to the stop tempo over the region, then the
// closing record that afterRegion asks for. Returns the host's result for the
// closing record.
short QKTM_StartProcess(structUserPrefs* prefs, EREGION* region);
}

// The divisor that both callers hand to the conversion.
constexpr short kTempoDivisor = 3;

#endif  // TEMPO_GENERATION_H
