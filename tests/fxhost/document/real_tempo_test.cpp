#include "fxhost/document/real_tempo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fxhost {
namespace {

// The conversions that tables, timing, MIDI and MusicXML use must describe
// one speed: a metronome mark read in, shown, timed and written to MIDI.
TEST(RealTempo, ConversionsAgreeOnEveryWholeQuarterMark) {
  for (int qpm = 5; qpm <= 999; ++qpm) {
    const std::int64_t real = RealTempoFromQuarters(qpm, 1);
    ASSERT_GT(real, 0);
    const auto tempo = static_cast<std::int32_t>(real);
    // The host truncates, so a mark reads back a little under itself.
    EXPECT_LE(BeatsPerMinute(tempo, 1024), qpm) << qpm;
    EXPECT_GT(BeatsPerMinute(tempo, 1024), qpm - 0.02) << qpm;
    EXPECT_DOUBLE_EQ(QuartersPerMinute(tempo), BeatsPerMinute(tempo, 1024)) << qpm;
    // One quarter plays as long in seconds as in MIDI microseconds.
    EXPECT_NEAR(SecondsOf(kEduPerQuarter, tempo) * 1e6, static_cast<double>(MicrosecondsPerQuarter(tempo)),
                0.5)
        << qpm;
    // The same speed counted in dotted halves: a third as many beats.
    EXPECT_NEAR(BeatsPerMinute(tempo, BeatLength(3, true)) * 3, BeatsPerMinute(tempo, 1024), 1e-9) << qpm;
  }
}

TEST(RealTempo, FractionalMarksAndTheCap) {
  EXPECT_EQ(RealTempoFromQuarters(60, 1), 67108);
  EXPECT_EQ(RealTempoFromQuarters(120, 1), 134217);
  // A dotted quarter at 80 is 120 quarters: the same real tempo.
  EXPECT_EQ(RealTempoFromQuarters(240, 2), 134217);
  EXPECT_EQ(RealTempoFromQuarters(std::int64_t{1} << 60, 1), std::int64_t{1} << 62);
  EXPECT_EQ(SecondsOf(4096, 0), 0.0);
  EXPECT_EQ(SecondsOf(4096, -5), 0.0);
}

}  // namespace
}  // namespace fxhost
