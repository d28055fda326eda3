// fxhost plays a score as it is written to be played: repeat signs (with
// times), first and second endings, D.S. al Coda and D.C. al Fine. Small
// scores that show each, run through fxhost as a user runs it: the playing
// time it reports, its MIDI tempo map (read back with libsmf) and, where
// MuseScore 3 is installed, MuseScore's MIDI of the written score, whose tempo
// changes must come at the same times to the millisecond.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fxhost_test.h"
#include "tests/support/midi_tempo.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

using testsupport::CliRun;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- small scores ------------------------------------------------------------

// One 4/4 measure of a whole note, with what its barlines and directions say.
struct Bar {
  std::string left, start, end, right;
};

std::string ScoreText(const std::vector<Bar>& bars) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\">\n"
      "<part-list><score-part id=\"P1\"><part-name>P</part-name></score-part></part-list>\n<part "
      "id=\"P1\">\n";
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Bar& bar = bars[i];
    text += "<measure number=\"" + std::to_string(i + 1) + "\">\n";
    if (!bar.left.empty()) text += "<barline location=\"left\">" + bar.left + "</barline>\n";
    if (i == 0) {
      text +=
          "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
          "<clef><sign>G</sign><line>2</line></clef></attributes>\n";
    }
    text += bar.start;
    text +=
        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></"
        "note>\n";
    text += bar.end;
    if (!bar.right.empty()) text += "<barline location=\"right\">" + bar.right + "</barline>\n";
    text += "</measure>\n";
  }
  return text + "</part>\n</score-partwise>\n";
}

std::string Metronome(int quarters, const std::string& words = "") {
  return "<direction placement=\"above\">" +
         (words.empty() ? std::string() : "<direction-type><words>" + words + "</words></direction-type>") +
         "<direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>" + std::to_string(quarters) +
         "</per-minute></metronome></direction-type><sound tempo=\"" + std::to_string(quarters) +
         "\"/></direction>\n";
}
// A jump as engravers write it: its words, and the sound that plays it.
std::string Jump(const std::string& words, const std::string& sound) {
  return "<direction placement=\"above\"><direction-type><words>" + words +
         "</words></direction-type><sound " + sound + "/></direction>\n";
}
const char* const kForward = "<repeat direction=\"forward\"/>";
std::string Backward(int times = 0) {
  return "<repeat direction=\"backward\"" +
         (times > 0 ? " times=\"" + std::to_string(times) + "\"" : std::string()) + "/>";
}
std::string EndingStart(const std::string& number) {
  return "<ending number=\"" + number + "\" type=\"start\"/>";
}
std::string EndingStop(const std::string& number) {
  return "<ending number=\"" + number + "\" type=\"stop\"/>";
}

// ---- MIDI --------------------------------------------------------------------

using testsupport::Smf;
using testsupport::TempoChange;
using testsupport::TempoChanges;

// Each change of one map has a change of the other to the same tempo (within
// 0.05%: each rounds to its own ticks) within a 480th of a quarter (the
// nearest is taken), at the same time to the millisecond; or the other's
// tempo is already in force there.
void ExpectSameChanges(const std::vector<TempoChange>& a, const std::vector<TempoChange>& b,
                       const std::string& what) {
  for (const TempoChange& change : a) {
    const TempoChange* match = nullptr;
    const TempoChange* inForce = nullptr;
    for (const TempoChange& other : b) {
      if (other.quarter <= change.quarter + 1e-9) inForce = &other;
      const double apart = std::abs(other.quarter - change.quarter);
      if (apart <= 1.0 / 480 + 1e-9 &&
          std::abs(other.microseconds - change.microseconds) <= change.microseconds * 0.0005 &&
          (match == nullptr || apart < std::abs(match->quarter - change.quarter))) {
        match = &other;
      }
    }
    if (match != nullptr) {
      EXPECT_NEAR(match->seconds, change.seconds, 0.001) << what << " at quarter " << change.quarter;
    } else {
      ASSERT_NE(inForce, nullptr) << what << " at quarter " << change.quarter;
      EXPECT_NEAR(inForce->microseconds, change.microseconds, change.microseconds * 0.0005)
          << what << " at quarter " << change.quarter;
    }
  }
}

bool HaveMuseScore() { return testsupport::HaveProgram("mscore3"); }

class FxhostPlayback : public testsupport::FxhostTest {};

// The seconds of "... X before, Y after" in a report line that starts so.
std::optional<double> SecondsAfter(const std::string& report, const std::string& line) {
  const std::size_t at = report.find(line);
  if (at == std::string::npos) return std::nullopt;
  const std::string rest = report.substr(at, report.find('\n', at) - at);
  const std::size_t from = rest.find(" before, "), to = rest.find(" after");
  if (from == std::string::npos || to == std::string::npos || to < from) return std::nullopt;
  std::string text = rest.substr(from + 9, to - from - 9);
  if (text.size() > 2 && text.compare(text.size() - 2, 2, " s") == 0) text.resize(text.size() - 2);
  const std::size_t colon = text.find(':');
  return colon == std::string::npos
             ? std::stod(text)
             : 60 * std::stod(text.substr(0, colon)) + std::stod(text.substr(colon + 1));
}

// ---- each kind of mark ---------------------------------------------------------

struct PlaybackCase {
  const char* name;
  std::function<std::vector<Bar>()> bars;
  const char* order;   // the passes, as the report lists them
  const char* before;  // the whole score's playing time before the run
};

class PlaybackCases : public FxhostPlayback, public testing::WithParamInterface<PlaybackCase> {};

TEST_P(PlaybackCases, TimeAndTempoMapFollowThePlayedOrder) {
  const PlaybackCase& c = GetParam();
  const std::string score = Write("score.musicxml", ScoreText(c.bars()));
  const std::string out = In("out.musicxml"), midi = In("ours.mid");
  // An accelerando over measure 1, the stop tempo from measure 2, where no mark stands.
  const auto run =
      Fxhost("run --score " + score + " --select 1 --start q=100 --stop q=110 --after next --out " + out +
             " --midi " + midi);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(
      Has(run.out, std::string("Playing time with repeats and jumps, measures played ") + c.order + " ("))
      << run.out;
  EXPECT_TRUE(Has(run.out, std::string(" played: ") + c.before + " before, ")) << run.out;

  // The MIDI file lasts as long as fxhost says the score plays.
  const Smf ours(smf_load(midi.c_str()));
  ASSERT_TRUE(ours);
  const auto after = SecondsAfter(run.out, "  whole score, ");
  ASSERT_TRUE(after) << run.out;
  EXPECT_NEAR(smf_get_length_seconds(ours.get()), *after, 0.005);

  if (!HaveMuseScore()) GTEST_SKIP() << "MuseScore 3 (mscore3) is not installed; ./dev.sh test installs it";
  const Smf theirs(smf_load(MuseScoreMidi(out).c_str()));
  ASSERT_TRUE(theirs);
  ExpectSameChanges(TempoChanges(ours.get()), TempoChanges(theirs.get()), "MuseScore's change beside ours");
  ExpectSameChanges(TempoChanges(theirs.get()), TempoChanges(ours.get()), "our change beside MuseScore's");
}

// All measures are 4/4, so a measure lasts 240 / q seconds: 2.4 s at q=100.
const PlaybackCase kCases[] = {
    // q=100 until beat 3 of measure 3, q=150 from there; measures 2-3 three times, the second
    // and third passes at q=150 throughout: 2.4 + 2.4 + (1.2 + 0.8) + 4 * 1.6 + 2 * 1.6 = 16.40 s.
    {"RepeatThreeTimes",
     [] {
       std::vector<Bar> bars(5);
       bars[0].start = Metronome(100);
       bars[1].left = kForward;
       bars[2].end =
           "<backup><duration>2</duration></backup><sound "
           "tempo=\"150\"/><forward><duration>2</duration></forward>";
       bars[2].right = Backward(3);
       return bars;
     },
     "1-3, 2-3, 2-5", "16.40 s"},
    // The first ending turns to q=80 (3 s) and gives back q=100 as it leads back; the second
    // pass skips it for the second ending; q=60 from measure 5: 2.4 * 2 + 3 + 2.4 * 2 + 4 * 2 = 20.60 s.
    {"FirstAndSecondEndings",
     [] {
       std::vector<Bar> bars(6);
       bars[0].start = Metronome(100);
       bars[1].left = kForward;
       bars[2].left = EndingStart("1");
       bars[2].start = Metronome(80);
       bars[2].right = EndingStop("1") + Backward();
       bars[3].left = EndingStart("2");
       bars[3].right = "<ending number=\"2\" type=\"discontinue\"/>";
       bars[4].start = Metronome(60);
       return bars;
     },
     "1-3, 2, 4-6", "20.60 s"},
    // An ending for passes 1 and 2 of three at q=120, the third pass taking the ending for 3:
    // 2.4 + 2.4 + 2 + 2.4 + 2 + 2.4 + 2.4 + 2.4 = 18.40 s.
    {"AnEndingForTwoPassesOfThree",
     [] {
       std::vector<Bar> bars(5);
       bars[0].start = Metronome(100);
       bars[1].left = kForward;
       bars[2].left = EndingStart("1, 2");
       bars[2].start = Metronome(120);
       bars[2].right = EndingStop("1, 2") + Backward(3);
       bars[3].left = EndingStart("3");
       bars[3].right = EndingStop("3");
       return bars;
     },
     "1-3, 2-3, 2, 4-5", "18.40 s"},
    // Segno at 2, q=140 from 3, To Coda at 4, q=120 and D.S. al Coda at 5, the coda at 6: measures
    // 1-5, then 2-4 (measure 2 at q=120, carried on), then the coda at q=140:
    // 2.4 + 2.4 + 2 * 12/7 + 2 + 2 + 4 * 12/7 = 19.09 s.
    {"DalSegnoAlCoda",
     [] {
       std::vector<Bar> bars(7);
       bars[0].start = Metronome(100);
       bars[1].start =
           "<direction placement=\"above\"><direction-type><segno/></direction-type><sound "
           "segno=\"segno\"/></direction>\n";
       bars[2].start = Metronome(140);
       bars[3].end = Jump("To Coda", "tocoda=\"coda\"");
       bars[4].start = Metronome(120);
       bars[4].end = Jump("D.S. al Coda", "dalsegno=\"segno\"");
       bars[5].start =
           "<direction placement=\"above\"><direction-type><coda/></direction-type><sound "
           "coda=\"coda\"/></direction>\n";
       return bars;
     },
     "1-5, 2-4, 6-7", "19.09 s"},
    // Fine at 3 (q=50), q=200 at 4, D.C. al Fine at 5: 1-5 then 1-3:
    // (2.4 + 2.4 + 4.8) * 2 + 1.2 + 1.2 = 21.60 s.
    {"DaCapoAlFine",
     [] {
       std::vector<Bar> bars(5);
       bars[0].start = Metronome(100);
       bars[2].start = Metronome(50);
       bars[2].end = Jump("Fine", "fine=\"yes\"");
       bars[3].start = Metronome(200);
       bars[4].end = Jump("D.C. al Fine", "dacapo=\"yes\"");
       return bars;
     },
     "1-5, 1-3", "21.60 s"},
};

INSTANTIATE_TEST_SUITE_P(Marks, PlaybackCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- warnings -------------------------------------------------------------------

TEST_F(FxhostPlayback, ARegionThatEndsOnARepeatSaysWhatTheOtherPassStartsWith) {
  // q=100; measures 2-5 repeated. The accelerando over 4-5 ends on the repeat sign, so the
  // second pass through measure 2 starts at the accelerando's last step, not at q=100.
  std::vector<Bar> bars(7);
  bars[0].start = Metronome(100);
  bars[1].left = kForward;
  bars[4].right = Backward();
  const std::string score = Write("score.musicxml", ScoreText(bars));
  const auto run = Fxhost("run --score " + score + " --select 4-5 --start q=100 --stop q=130 --after next");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // 11 measures at q=100 before.
  EXPECT_TRUE(Has(run.out, "  whole score, 7 measures, 11 played: 26.40 s before, ")) << run.out;
  EXPECT_TRUE(Has(run.out, "  region, measure 4 to 5, played 2 times: ")) << run.out;
  EXPECT_TRUE(Has(run.err,
                  "fxhost: warning: the repeat at the end of measure 5 goes back to measure 2, which "
                  "then starts at "))
      << run.err;
  EXPECT_TRUE(Has(run.err, "; its first pass starts at 111848 (q=100.0)\n")) << run.err;

  // With the tempo given back after the region and a record at the repeat's start, both passes
  // start alike: nothing to warn about.
  bars[1].start = Metronome(100);
  const std::string same = Write("same.musicxml", ScoreText(bars));
  const auto quiet = Fxhost("run --score " + same + " --select 4-5 --start q=100 --stop q=130 --after next");
  ASSERT_EQ(quiet.exit_code, 0) << quiet.err;
  EXPECT_FALSE(Has(quiet.err, "goes back to measure")) << quiet.err;
}

TEST_F(FxhostPlayback, ANewRecordOverAPrintedMarkIsNamedAndAllAgreeOnWhatPlays) {
  // "Andante, quarter = 44" at measure 3, just after the region 1-2.
  std::vector<Bar> bars(4);
  bars[0].start = Metronome(100);
  bars[2].start = Metronome(44, "Andante");
  const std::string score = Write("score.musicxml", ScoreText(bars));
  const std::string out = In("out.json"), midi = In("ours.mid");
  const auto run =
      Fxhost("run --score " + score + " --select 1-2 --start q=60 --stop q=90 --after next --out " + out +
             " --midi " + midi);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(
      Has(run.err,
          "fxhost: warning: the new tempo record at measure 3 at 0 EDU shadows the printed mark \"Andante, "
          "quarter = 44\" of measure 3: playback follows the new record, 100663 (q=90.0), not the mark's "))
      << run.err;
  EXPECT_TRUE(Has(run.err, "; to keep the mark in force after the region, run with --after last\n"))
      << run.err;

  // The MIDI plays q=90 from measure 3 (tick 8192), as the report's seconds do, and so does the
  // written score shown again.
  const Smf ours(smf_load(midi.c_str()));
  ASSERT_TRUE(ours);
  EXPECT_EQ(smf_get_tempo_by_pulses(ours.get(), 8193)->microseconds_per_quarter_note,
            666669);  // 1024 * 65536 * 1000 / 100663 = 666668.6, rounded
  const auto after = SecondsAfter(run.out, "  whole score, ");
  ASSERT_TRUE(after) << run.out;
  EXPECT_NEAR(smf_get_length_seconds(ours.get()), *after, 0.005);
  const auto shown = Fxhost("show --score " + out);
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  char whole[64];
  std::snprintf(whole, sizeof whole, "  whole score, 4 measures: %.2f s\n", *after);
  EXPECT_TRUE(Has(shown.out, whole)) << shown.out;

  // Ending on the region's last unit leaves the mark in force: no warning.
  const auto last = Fxhost("run --score " + score + " --select 1-2 --start q=60 --stop q=90 --after last");
  ASSERT_EQ(last.exit_code, 0) << last.err;
  EXPECT_FALSE(Has(last.err, "shadows the printed mark")) << last.err;
}

}  // namespace
