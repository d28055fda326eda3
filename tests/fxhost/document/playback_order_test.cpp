// The order in which repeats, endings and jumps have a score played, and the
// time and tempo along it.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "fxhost/document/playback_order.h"
#include "fxhost/document/score_timing.h"

namespace {

using fxhost::MeasurePlayback;
using fxhost::PlaybackMarks;

// The passes as "1-3 2-3 2-5".
std::string OrderText(const std::vector<fxhost::PlayedPass>& passes) {
  std::string text;
  for (const auto& p : passes) {
    // Appended piece by piece (GCC 12 -O3 warns falsely of a literal put in front of a temporary).
    if (!text.empty()) text += " ";
    text += std::to_string(p.first);
    if (p.last != p.first) {
      text += "-";
      text += std::to_string(p.last);
    }
  }
  return text;
}

struct OrderCase {
  const char* name;
  int measures;
  std::function<void(std::vector<MeasurePlayback>&)> mark;  // [0] is measure 1
  const char* order;
};

class PlaybackOrderTable : public testing::TestWithParam<OrderCase> {};

TEST_P(PlaybackOrderTable, PlaysTheMeasuresInThisOrder) {
  PlaybackMarks marks;
  marks.measures.resize(static_cast<std::size_t>(GetParam().measures));
  GetParam().mark(marks.measures);
  EXPECT_EQ(OrderText(fxhost::PlaybackOrder(marks, GetParam().measures)), GetParam().order);
}

const OrderCase kOrders[] = {
    {"NoMarks", 4, [](auto&) {}, "1-4"},
    {"RepeatTwiceByDefault", 5,
     [](auto& m) {
       m[1].repeatForward = true;
       m[2].repeatTimes = 2;
     },
     "1-3 2-5"},
    {"RepeatThreeTimes", 5,
     [](auto& m) {
       m[1].repeatForward = true;
       m[2].repeatTimes = 3;
     },
     "1-3 2-3 2-5"},
    {"RepeatWithoutAStartGoesToTheScoreStart", 6,
     [](auto& m) {
       m[1].repeatTimes = 2;
       m[3].repeatTimes = 2;
     },
     "1-2 1-4 1-6"},
    {"FirstAndSecondEndings", 6,
     [](auto& m) {
       m[1].repeatForward = true;
       m[2].ending = {1};
       m[2].endingEnds = true;
       m[2].repeatTimes = 2;
       m[3].ending = {2};
       m[3].endingEnds = true;
     },
     "1-3 2 4-6"},
    {"AnEndingForTwoPassesOfThree", 5,
     [](auto& m) {
       m[1].repeatForward = true;
       m[2].ending = {1, 2};
       m[2].endingEnds = true;
       m[2].repeatTimes = 3;
       m[3].ending = {3};
       m[3].endingEnds = true;
     },
     "1-3 2-3 2 4-5"},
    {"DaCapoAlFineSkipsRepeats", 6,
     [](auto& m) {
       m[1].repeatForward = true;
       m[2].repeatTimes = 2;
       m[3].fine = true;
       m[5].daCapo = true;
     },
     "1-3 2-6 1-4"},
    {"DalSegnoAlCoda", 7,
     [](auto& m) {
       m[1].segnos = {"s"};
       m[3].toCoda = "c";
       m[4].dalSegno = "s";
       m[5].codas = {"c"};
     },
     "1-5 2-4 6-7"},
    {"ToCodaOnlyAfterAJump", 5,
     [](auto& m) {
       m[1].toCoda = "c";
       m[4].codas = {"c"};
     },
     "1-5"},
    {"AJumpToANameMissingTakesTheFirstTarget", 4,
     [](auto& m) {
       m[1].segnos = {"a"};
       m[3].dalSegno = "b";
     },
     "1-4 2-4"},
    {"AJumpWithNoTargetIsLeftOut", 3, [](auto& m) { m[1].dalSegno = "s"; }, "1-3"},
    {"AfterAJumpOnlyTheLastEndingPlays", 5,
     [](auto& m) {
       m[0].repeatForward = true;
       m[1].ending = {1};
       m[1].repeatTimes = 2;
       m[2].ending = {2};
       m[2].endingEnds = true;
       m[3].daCapo = true;
     },
     "1-2 1 3-4 1 3-5"},
    {"MarksPastTheScoreAreIgnored", 2,
     [](auto& m) {
       m.resize(5);
       m[4].daCapo = true;
     },
     "1-2"},
};

INSTANTIATE_TEST_SUITE_P(Orders, PlaybackOrderTable, testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaybackOrder, EndlessRepeatsStopAtTheCap) {
  PlaybackMarks marks;
  marks.measures.resize(2);
  marks.measures[0].repeatTimes = 1000000;  // read as the most a sign may ask for
  marks.measures[1].daCapo = true;
  const auto passes = fxhost::PlaybackOrder(marks, 2);
  int played = 0;
  for (const auto& p : passes) played += p.last - p.first + 1;
  // The repeat's passes, then the D.C. once through without it.
  EXPECT_EQ(played, fxhost::kMaxRepeatTimes + 1 + 2);
}

TEST(PlaybackOrder, NamesHowEachPassWasReached) {
  PlaybackMarks marks;
  marks.measures.resize(5);
  marks.measures[1].repeatForward = true;
  marks.measures[2].ending = {1};
  marks.measures[2].endingEnds = true;
  marks.measures[2].repeatTimes = 2;
  marks.measures[3].ending = {2};
  marks.measures[3].endingEnds = true;
  marks.measures[4].daCapo = true;
  const auto passes = fxhost::PlaybackOrder(marks, 5);
  ASSERT_EQ(OrderText(passes), "1-3 2 4-5 1-2 4-5");
  EXPECT_EQ(passes[0].endingFirst, 3);  // leads back from the ending that begins at 3
  EXPECT_EQ(passes[1].entry, fxhost::PassEntry::kRepeat);
  EXPECT_EQ(passes[1].from, 3);
  EXPECT_EQ(passes[2].entry, fxhost::PassEntry::kSkippedEnding);
  EXPECT_EQ(passes[3].entry, fxhost::PassEntry::kDaCapo);
  EXPECT_EQ(passes[3].from, 5);
  EXPECT_EQ(passes[4].entry, fxhost::PassEntry::kSkippedEnding);
}

// ---- time along the played order ---------------------------------------------

void Add(fxhost::Document& score, int measure, std::int32_t position, std::int32_t tempo) {
  score.InsertTempoRecord(static_cast<std::uint16_t>(measure), -1, EDTTempo{position, tempo, 1000});
}

constexpr std::int32_t kQ60 = 67108, kQ120 = 134217;

TEST(PlayedScore, AStraightScoreTakesAsLongAsItsTimeLine) {
  fxhost::Document score({4096, 4096, 3072});
  Add(score, 1, 2048, kQ60);
  Add(score, 3, 0, kQ120);
  const fxhost::ScoreTimeline timeline(score);
  const fxhost::PlayedScore played(score);
  EXPECT_FALSE(played.FollowsMarks());
  EXPECT_EQ(played.Length(), timeline.End());
  EXPECT_DOUBLE_EQ(played.Seconds(0, timeline.End()),
                   fxhost::TempoCurve(score, timeline).Seconds(0, timeline.End()));
}

TEST(PlayedScore, ARepeatedPassGoesOnAtTheTempoLastPlayed) {
  // q=60 from measure 1, q=120 from the middle of measure 2; measures 1-2 repeated.
  fxhost::Document score({4096, 4096, 4096});
  Add(score, 1, 0, kQ60);
  Add(score, 2, 2048, kQ120);
  PlaybackMarks marks;
  marks.measures.resize(3);
  marks.measures[1].repeatTimes = 2;
  score.SetPlayback(marks);
  const fxhost::PlayedScore played(score);
  ASSERT_TRUE(played.FollowsMarks());
  EXPECT_EQ(played.PlayedMeasures(), 5);
  // The record at measure 1 plays again on the second pass: each pass is
  // 6 quarters at q=60 and 2 at q=120, then measure 3 at q=120.
  EXPECT_NEAR(played.PlayedSeconds(0, played.Length()), 2 * (6.0 + 1.0) + 2.0, 1e-3);
  EXPECT_NEAR(played.Seconds(0, 4096), 2 * 4.0, 1e-3);  // measure 1, both passes
  EXPECT_EQ(played.PassesThrough(0, 4096), std::make_pair(2, 2));
  EXPECT_EQ(played.PassesThrough(8192, 12288), std::make_pair(1, 1));
  EXPECT_EQ(played.PassesThrough(4096, 12288), std::make_pair(1, 2));  // measures 2 and 3
  EXPECT_EQ(played.PassesThrough(100, 100), std::make_pair(0, 0));
}

TEST(PlayedScore, WithoutARecordAtItsStartAPassCarriesTheTempoOn) {
  fxhost::Document score({4096, 4096, 4096});
  Add(score, 1, 0, kQ60);
  Add(score, 2, 2048, kQ120);
  PlaybackMarks marks;
  marks.measures.resize(3);
  marks.measures[1].repeatForward = true;
  marks.measures[2].repeatTimes = 2;
  score.SetPlayback(marks);
  const fxhost::PlayedScore played(score);
  // Measure 2 starts at q=60 on its first pass, at q=120 (the end of measure 3) on its second.
  EXPECT_EQ(played.TempoAt(4096), kQ60);
  EXPECT_EQ(played.TempoAt(12288), kQ120);
  EXPECT_NEAR(played.PlayedSeconds(0, played.Length()), 4 + (2 + 1) + 2 + (1 + 1) + 2, 1e-3);
}

TEST(PlayedScore, AnEndingThatLeadsBackGivesBackTheTempoItBeganWith) {
  // q=60, an ending at measure 2 that turns to q=120 and leads back.
  fxhost::Document score({4096, 4096, 4096});
  Add(score, 1, 0, kQ60);
  Add(score, 2, 0, kQ120);
  PlaybackMarks marks;
  marks.measures.resize(3);
  marks.measures[1].ending = {1};
  marks.measures[1].endingEnds = true;
  marks.measures[1].repeatTimes = 2;
  score.SetPlayback(marks);
  const fxhost::PlayedScore played(score);
  ASSERT_EQ(played.Passes().size(), 3u);  // 1-2, 1, 3
  // Its last 2 EDU are back at q=60, and so the second pass starts.
  EXPECT_EQ(played.TempoAt(8192 - 3), kQ120);
  EXPECT_EQ(played.TempoAt(8192 - 2), kQ60);
}

}  // namespace
