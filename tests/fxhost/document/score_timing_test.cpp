// The score's time line, the tempo in force along it, and playback seconds.
#include <gtest/gtest.h>

#include "fxhost/document/score_timing.h"

namespace {

using fxhost::Document;
using fxhost::ScoreTimeline;
using fxhost::TempoCurve;

void Add(Document& score, int measure, std::int32_t position, std::int32_t tempo) {
  score.InsertTempoRecord(static_cast<std::uint16_t>(measure), -1, EDTTempo{position, tempo, 1000});
}

TEST(ScoreTimeline, CountsMeasuresBeyondTheScoreWithTheLastDuration) {
  Document score({4096, 3072});
  ScoreTimeline timeline(score);
  EXPECT_EQ(timeline.At(1, 100), 100);
  EXPECT_EQ(timeline.At(2, 0), 4096);
  EXPECT_EQ(timeline.At(3, 0), 4096 + 3072);
  EXPECT_EQ(timeline.At(4, 10), 4096 + 3072 + 3072 + 10);
  EXPECT_EQ(timeline.End(), 4096 + 3072);
  EREGION region{};
  region.startMeasure = 1;
  region.startPosition = 512;
  region.endMeasure = 2;
  region.endPosition = 1023;
  EXPECT_EQ(timeline.Span(region), std::make_pair(std::int64_t{512}, std::int64_t{4096 + 1024}));
  region.endPosition = kRegionToMeasureEnd;
  EXPECT_EQ(timeline.Span(region).second, 4096 + 3072);
}

TEST(TempoCurve, LaterRecordAtOnePlaceWinsAndNothingBeforeTheFirst) {
  Document score({4096, 4096});
  Add(score, 1, 1024, 500);
  Add(score, 2, 0, 700);
  Add(score, 2, 0, 900);
  TempoCurve curve(score, ScoreTimeline(score));
  EXPECT_FALSE(curve.At(1023).has_value());
  EXPECT_EQ(curve.At(1024), 500);
  EXPECT_EQ(curve.At(4095), 500);
  EXPECT_EQ(curve.At(4096), 900);
}

TEST(TempoCurve, SecondsFollowEachRecordUntilTheNext) {
  Document score({4096, 4096});
  Add(score, 1, 2048, 67108);  // q=60 from beat 3
  Add(score, 2, 0, 134217);    // q=120 from measure 2
  const ScoreTimeline timeline(score);
  const TempoCurve curve(score, timeline);
  // Beats 1-2 before any record: two quarters at the default q=120, 1 s
  // (2048 EDU * 65536 / 134217 / 1000 = 0.999997 s). Beats 3-4 at q=60: 2 s
  // (2048 * 65536 / 67108 / 1000 = 2.000024 s). Measure 2 at q=120: 2 s.
  EXPECT_NEAR(curve.Seconds(0, 2048), 2048.0 * 65536 / 134217 / 1000, 1e-9);
  EXPECT_NEAR(curve.Seconds(2048, 4096), 2048.0 * 65536 / 67108 / 1000, 1e-9);
  EXPECT_NEAR(curve.Seconds(0, timeline.End()), 1.0 + 2.0 + 2.0, 1e-4);
  // Half of beat 3 to half of measure 2's first beat: 1.5 quarters at q=60 and half a quarter at q=120.
  EXPECT_NEAR(curve.Seconds(2560, 4608), 1.5 + 0.25, 1e-4);
  EXPECT_EQ(curve.Seconds(1000, 1000), 0.0);
}

TEST(BeatLengthOf, CountsInTheLongestBeatUpToAQuarter) {
  EXPECT_EQ(fxhost::BeatLengthOf(4096), 1024);  // 4/4
  EXPECT_EQ(fxhost::BeatLengthOf(3584), 512);   // 7/8
  EXPECT_EQ(fxhost::BeatLengthOf(448), 64);     // 7/64
  EXPECT_EQ(fxhost::BeatLengthOf(341), 0);      // a triplet eighth
  EXPECT_EQ(fxhost::BeatLengthOf(0), 0);
}

}  // namespace
