// Real tempo, the host's measure of playback speed: EDU per millisecond
// times 65536 (a quarter, 1024 EDU, at 60 a minute is 67108). Every
// conversion between it and beats per minute, seconds or MIDI microseconds
// is here, so that tables, plots, timing, MIDI and MusicXML agree.
#ifndef FXHOST_DOCUMENT_REAL_TEMPO_H
#define FXHOST_DOCUMENT_REAL_TEMPO_H

#include <cstdint>

#include "fxhost/base/export.h"

namespace fxhost {

// Real tempo units in one EDU per millisecond.
constexpr std::int64_t kRealTempoScale = 65536;
constexpr std::int64_t kEduPerQuarter = 1024;

// The beat length in EDU of a beat unit index (a quarter for an index
// outside 0..4) and dot, as the plug-in counts it.
FXHOST_API int BeatLength(int unit, bool dotted);
// Beats per minute of a real tempo for a beat of beatLength EDU.
FXHOST_API double BeatsPerMinute(int realTempo, int beatLength);
// Quarters per minute of a real tempo.
FXHOST_API double QuartersPerMinute(double realTempo);
// The real tempo of a metronome mark of numerator / denominator quarters a
// minute, as the host converts it: floor(floor(qpm * 4194304 / 60) * 16 /
// 1000), capped at 2^62.
FXHOST_API std::int64_t RealTempoFromQuarters(std::int64_t numerator, std::int64_t denominator);
// Seconds that edu EDU play at a real tempo; 0 for a tempo that is not positive.
FXHOST_API double SecondsOf(std::int64_t edu, std::int32_t realTempo);
// Microseconds of a quarter at a real tempo, rounded to the nearest, as a MIDI
// tempo event gives them.
FXHOST_API std::int64_t MicrosecondsPerQuarter(std::int32_t realTempo);

}  // namespace fxhost

#endif  // FXHOST_DOCUMENT_REAL_TEMPO_H
