/*
 * Converts real tempo to and from beats or quarters per minute, seconds and MIDI microseconds per
 * quarter, all from the two scales in the header.
 */
#include "fxhost/document/real_tempo.h"

#include "tempo/beat_units.h"

namespace fxhost {

namespace {
// One quarter per minute in real tempo units: 1024 * 65536 / 60000.
constexpr double kRealPerQuarterPerMinute =
    static_cast<double>(kEduPerQuarter) * static_cast<double>(kRealTempoScale) / 60000.0;
}  // namespace

int BeatLength(int unit, bool dotted) {
  // The divisor plays no part in a plain or dotted beat.
  return static_cast<int>(BeatLengthEdu(unit, dotted ? kBeatDotted : kBeatPlain, 1));
}

// realTempo / 65536 is EDU per millisecond; 67108 with a 1024-EDU beat gives about 60.
double BeatsPerMinute(int realTempo, int beatLength) {
  // realTempo * 60000 / (65536 * beatLength).
  return static_cast<double>(realTempo) * 60000.0 / (static_cast<double>(kRealTempoScale) * beatLength);
}

// 67108 / 1118.48 is about 60 quarters a minute.
double QuartersPerMinute(double realTempo) { return realTempo / kRealPerQuarterPerMinute; }

std::int64_t RealTempoFromQuarters(std::int64_t numerator, std::int64_t denominator) {
  constexpr std::int64_t kEduTimes4096 = kEduPerQuarter * 4096;
  const __int128 y =
      static_cast<__int128>(numerator) * kEduTimes4096 / (60 * static_cast<__int128>(denominator));
  // At 60 quarters a minute, y is 4194304 and real is 67108864 / 1000, floored to 67108.
  const __int128 real = y * 16 / 1000;
  constexpr __int128 kMax = std::int64_t{1} << 62;
  return static_cast<std::int64_t>(real > kMax ? kMax : real);
}

double SecondsOf(std::int64_t edu, std::int32_t realTempo) {
  // The result is in milliseconds before the division by 1000: 1024 EDU at 67108 gives about 1.0
  // seconds.
  return realTempo > 0 ? static_cast<double>(edu) * static_cast<double>(kRealTempoScale) / realTempo / 1000.0
                       : 0.0;
}

std::int64_t MicrosecondsPerQuarter(std::int32_t realTempo) {
  constexpr std::int64_t kNumerator = kEduPerQuarter * kRealTempoScale * 1000;
  // Adding realTempo before dividing by twice it rounds halves up. At 67108 this gives 1000013.
  return (2 * kNumerator + realTempo) / (2 * std::int64_t{realTempo});
}

}  // namespace fxhost
