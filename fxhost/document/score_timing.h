// The score's time line and the tempo playback follows along it, and how long
// stretches of the score play.
//
// Positions on the time line are EDU from the start of measure 1. A tempo
// record holds from its place until the next record; of records at one place
// the one with the later index wins, as playback meets it last. Before the
// first record playback takes a quarter at 120 per minute, as MIDI files and
// MusicXML players do.
//
// Played in order (PlayedScore), the score's repeats and jumps are followed
// (playback_order.h): each pass plays the records of its stretch, and a pass
// that starts where no record stands goes on at the tempo last played, as a
// performer does and as MIDI files that unroll repeats play.
#ifndef FXHOST_DOCUMENT_SCORE_TIMING_H
#define FXHOST_DOCUMENT_SCORE_TIMING_H

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/base/export.h"
#include "fxhost/document/playback_order.h"
#include "fxhost/document/real_tempo.h"
#include "fxhost/document/score_document.h"

namespace fxhost {

// A quarter at 120 per minute: 120 * 1024 * 4096 / 60 = 8388608, * 16 / 1000 = 134217.
constexpr std::int32_t kDefaultRealTempo = 134217;

// EDU from the start of measure 1 to points of the score. Measures past the
// last one are counted with the last measure's duration, so that a record
// after the score's end still has a place.
class FXHOST_API ScoreTimeline {
 public:
  explicit ScoreTimeline(const Document& score);
  std::int64_t At(int measure, std::int32_t position) const;
  std::int64_t MeasureStart(int measure) const { return At(measure, 0); }
  // Where the score's last measure ends.
  std::int64_t End() const { return starts_.back(); }
  // The span of a region, from its first unit to just after its last.
  std::pair<std::int64_t, std::int64_t> Span(const EREGION& region) const;

 private:
  std::vector<std::int64_t> starts_;  // [m] = start of measure m, for 1..count+1
  std::int32_t last_duration_;
};

// The tempo in force along the score.
class FXHOST_API TempoCurve {
 public:
  TempoCurve(const Document& score, const ScoreTimeline& timeline);
  // The tempo in force at a score position, or empty before the first record.
  std::optional<std::int32_t> At(std::int64_t scorePosition) const;
  // Records as (score position, tempo), in playback order.
  const std::vector<std::pair<std::int64_t, std::int32_t>>& Steps() const { return steps_; }
  // Seconds that playback takes from one score position to another (from <= to).
  double Seconds(std::int64_t from, std::int64_t to) const;

 private:
  std::vector<std::pair<std::int64_t, std::int32_t>> steps_;
};

// The score as it is played, repeats and jumps followed: its passes through
// the time line, in order, and the tempo along the played time line (EDU
// from the start of the performance).
class FXHOST_API PlayedScore {
 public:
  explicit PlayedScore(const Document& score);

  struct Pass {
    PlayedPass measures;
    std::int64_t from = 0, to = 0;  // the stretch of the score's time line it plays
    std::int64_t at = 0;            // where it starts on the played time line
  };
  const std::vector<Pass>& Passes() const { return passes_; }
  // Whether the order is anything but once straight through.
  bool FollowsMarks() const { return passes_.size() > 1; }
  // Measures played in all.
  int PlayedMeasures() const;
  // EDU played in all.
  std::int64_t Length() const { return length_; }
  // Tempo changes as (played position, tempo), one a position: the one that
  // plays. Records after the score's end never play and are not here.
  const std::vector<std::pair<std::int64_t, std::int32_t>>& Steps() const { return steps_; }
  // The tempo in force at a played position (q=120 before the first record).
  std::int32_t TempoAt(std::int64_t played) const;
  // Seconds between two played positions (from <= to).
  double PlayedSeconds(std::int64_t from, std::int64_t to) const;
  // Seconds of every pass through a stretch of the score (from <= to).
  double Seconds(std::int64_t from, std::int64_t to) const;
  // How often the stretch is played: the fewest and the most passes through
  // any point of it (0, 0 for an empty stretch).
  std::pair<int, int> PassesThrough(std::int64_t from, std::int64_t to) const;

 private:
  std::vector<Pass> passes_;
  std::vector<std::pair<std::int64_t, std::int32_t>> steps_;
  std::int64_t length_ = 0;
};

// The beat a measure of this length is counted in when its time signature is
// not known: a quarter when the length is a whole number of quarters, else an
// eighth, a sixteenth, and so on down to a 64th; 0 when none divides it (a
// tuplet-length measure) or the length is not positive.
FXHOST_API std::int32_t BeatLengthOf(std::int32_t measureLength);

}  // namespace fxhost

#endif  // FXHOST_DOCUMENT_SCORE_TIMING_H
