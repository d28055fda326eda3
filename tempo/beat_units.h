// The beat units in which a tempo is counted: the index that the settings
// record's startUnit and stopUnit hold, the modifier that startModifier and
// stopModifier hold, and the beat length in EDU that they stand for.
//
// Header only: the simulated host counts beats per minute for its tables with
// the same lengths.
#ifndef TEMPO_BEAT_UNITS_H
#define TEMPO_BEAT_UNITS_H

#include <cstdint>

// Beat unit indexes, sixteenth to whole note.
enum BeatUnit : std::int16_t {
  kBeatSixteenth = 0,
  kBeatEighth = 1,
  kBeatQuarter = 2,
  kBeatHalf = 3,
  kBeatWhole = 4,
};
constexpr int kBeatUnitCount = 5;

// Beat modifiers. The dialog only ever stores plain or dotted.
enum BeatModifier : std::int16_t {
  kBeatPlain = 0,
  kBeatDivided = 1,  // the beat divided by the conversion's divisor
  kBeatDotted = 2,   // the beat times 3/2
};

// The beat length in EDU of a unit index; any other index (negative ones
// too) counts as a quarter.
constexpr std::int64_t BeatUnitEdu(int unit) {
  constexpr std::int64_t kLengths[kBeatUnitCount] = {256, 512, 1024, 2048, 4096};
  return unit >= 0 && unit < kBeatUnitCount ? kLengths[unit] : kLengths[kBeatQuarter];
}

// The beat length in EDU of a unit index with a modifier. A divided beat is
// truncated; a divisor of 0 has no beat to give and leaves it whole.
constexpr std::int64_t BeatLengthEdu(int unit, int modifier, int divisor) {
  const std::int64_t beat = BeatUnitEdu(unit);
  if (modifier == kBeatDotted) return beat * 15 / 10;
  if (modifier == kBeatDivided && divisor != 0) return beat / divisor;
  return beat;
}

#endif  // TEMPO_BEAT_UNITS_H
