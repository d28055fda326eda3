// The order in which a score's measures are played: what its repeat signs,
// endings and jumps (da capo, dal segno, to coda, fine) say, and the list of
// passes through stretches of measures that they make.
//
// Engravers differ in the details; fxhost plays as MuseScore 3 does, which
// is also how the marks are taught:
// - A repeat sign at a measure's end sends playback back to the last repeat
//   sign at a measure's start, or to the score's start when there is none,
//   until the passage has been played `times` times (2 unless it says).
//   A repeat that is done stays done.
// - An ending (first, second, "1, 2" ...) plays only on the passes it names.
// - Da capo and dal segno act once, at the end of the measure holding them;
//   after them repeats are no longer taken (an ending that only leads back is
//   skipped), "to coda" jumps to the coda and "fine" ends the score.
// - A segno or a coda marks the start of the measure holding it.
#ifndef FXHOST_DOCUMENT_PLAYBACK_ORDER_H
#define FXHOST_DOCUMENT_PLAYBACK_ORDER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fxhost/base/export.h"

namespace fxhost {

// What one measure says about the order of play. Names of segnos and codas
// tie a jump to its target; a jump whose name matches none goes to the first.
struct FXHOST_API MeasurePlayback {
  bool repeatForward = false;  // a repeat sign at its start
  int repeatTimes = 0;         // a repeat sign at its end: the passage plays this many times
  std::vector<int> ending;     // an ending starts here, for these passes
  bool endingEnds = false;     // an ending ends with this measure
  std::vector<std::string> segnos, codas;
  std::optional<std::string> dalSegno, toCoda;
  bool daCapo = false;
  bool fine = false;

  bool operator==(const MeasurePlayback&) const = default;
};

// A printed metronome mark that gave a tempo record, for messages that name it.
struct FXHOST_API PrintedTempoMark {
  int measure = 0;
  std::int32_t position = 0;
  std::int32_t realTempo = 0;
  std::string text;  // as printed, e.g. "Andante, quarter = 44"

  bool operator==(const PrintedTempoMark&) const = default;
};

struct FXHOST_API PlaybackMarks {
  std::vector<MeasurePlayback> measures;  // [measure - 1]; shorter than the score when its end says nothing
  std::vector<PrintedTempoMark> printedTempos;

  // Whether anything changes the order from measure 1 straight to the end.
  bool ChangesOrder() const;
  bool operator==(const PlaybackMarks&) const = default;
};

// The most repeats a sign can ask for; more is read as this many.
constexpr int kMaxRepeatTimes = 64;

// How playback came to a pass.
enum class PassEntry { kStart, kRepeat, kSkippedEnding, kDaCapo, kDalSegno, kToCoda };

// Measures first to last (1-based, inclusive), played in a row.
struct FXHOST_API PlayedPass {
  int first = 1;
  int last = 1;
  PassEntry entry = PassEntry::kStart;
  int from = 0;  // the measure at whose end playback jumped here (0 for the start)
  // A pass that leads back from an ending gives back, on its last moment,
  // the tempo that held where that ending began: that measure; else 0.
  int endingFirst = 0;

  bool operator==(const PlayedPass&) const = default;
};

// The passes through a score of measureCount measures, in the order played.
// A score without marks is one pass through every measure. The passes never
// hold more than kMaxPlayedMeasures measures in all.
FXHOST_API std::vector<PlayedPass> PlaybackOrder(const PlaybackMarks& marks, int measureCount);
constexpr int kMaxPlayedMeasures = 1 << 20;

// "the repeat at the end of measure 20", "the D.S.", ... for a pass's entry.
FXHOST_API const char* PassEntryName(PassEntry entry);

}  // namespace fxhost

#endif  // FXHOST_DOCUMENT_PLAYBACK_ORDER_H
