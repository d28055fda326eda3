#include "fxhost/document/playback_order.h"

#include <algorithm>
#include <map>

namespace fxhost {

bool PlaybackMarks::ChangesOrder() const {
  return std::any_of(measures.begin(), measures.end(), [](const MeasurePlayback& m) {
    return m.repeatTimes > 0 || !m.ending.empty() || m.dalSegno || m.toCoda || m.daCapo;
  });
}

const char* PassEntryName(PassEntry entry) {
  switch (entry) {
    case PassEntry::kStart: return "the start";
    case PassEntry::kRepeat: return "the repeat";
    case PassEntry::kSkippedEnding: return "the ending";
    case PassEntry::kDaCapo: return "the D.C.";
    case PassEntry::kDalSegno: return "the D.S.";
    case PassEntry::kToCoda: return "the To Coda";
  }
  return "";
}

namespace {

class Player {
 public:
  Player(const PlaybackMarks& marks, int count)
      : marks_(marks),
        count_(count),
        taken_(static_cast<std::size_t>(count) + 1, 0),
        jumped_(static_cast<std::size_t>(count) + 1, false) {
    for (int k = count; k >= 1; --k) {
      for (const std::string& name : At(k).segnos) segnos_[name] = first_segno_ = k;
      for (const std::string& name : At(k).codas) codas_[name] = first_coda_ = k;
    }
  }

  std::vector<PlayedPass> Play();

 private:
  const MeasurePlayback& At(int m) const {
    static const MeasurePlayback kNone;
    return m >= 1 && m <= static_cast<int>(marks_.measures.size()) ? marks_.measures[m - 1] : kNone;
  }
  // The last measure of the ending that starts at m: the one that says it
  // ends, or leads back, or comes before the next ending, or the score's last.
  int EndingLast(int m) const {
    for (int k = m; k <= count_; ++k) {
      if (k > m && !At(k).ending.empty()) return k - 1;
      if (At(k).endingEnds || At(k).repeatTimes > 0) return k;
    }
    return count_;
  }
  // The measure holding the segno (or coda) of that name, else the first one;
  // 0 when there is none.
  int Target(const std::string& name, bool coda) const {
    const auto& targets = coda ? codas_ : segnos_;
    const auto it = targets.find(name);
    if (it != targets.end()) return it->second;
    return targets.empty() ? 0 : (coda ? first_coda_ : first_segno_);
  }
  void Enter(int m) {
    if (passes_.empty() || pending_ || passes_.back().last != m - 1) {
      passes_.push_back(PlayedPass{m, m, entry_, from_, 0});
      pending_ = false;
    } else {
      passes_.back().last = m;
    }
  }
  void JumpTo(int m, PassEntry entry, int from) {
    next_ = m;
    entry_ = entry;
    from_ = from;
    pending_ = true;
  }

  const PlaybackMarks& marks_;
  const int count_;
  std::vector<int> taken_;                     // [m]: times the repeat at m's end has led back
  std::vector<bool> jumped_;                   // [m]: the jump at m's end was taken
  std::map<std::string, int> segnos_, codas_;  // the first measure of each name
  int first_segno_ = 0, first_coda_ = 0;
  std::vector<PlayedPass> passes_;
  int next_ = 1;
  PassEntry entry_ = PassEntry::kStart;
  int from_ = 0;
  bool pending_ = true;
};

std::vector<PlayedPass> Player::Play() {
  bool afterJump = false;  // past a D.C. or D.S.: no more repeats
  int sectionStart = 1;    // where a repeat sign leads back to
  int pass = 1;            // the pass through the passage being repeated
  int ending = 0;          // the first measure of the ending being played, else 0
  int endingLast = 0;
  long played = 0;
  while (next_ >= 1 && next_ <= count_ && played < kMaxPlayedMeasures) {
    const int m = next_;
    const MeasurePlayback& marks = At(m);
    if (marks.repeatForward && !(pending_ && entry_ == PassEntry::kRepeat)) {
      sectionStart = m;
      pass = 1;
    }
    if (m > endingLast) ending = 0;
    if (!marks.ending.empty()) {
      const int last = EndingLast(m);
      const bool play = afterJump
                            ? At(last).repeatTimes == 0
                            : std::find(marks.ending.begin(), marks.ending.end(), pass) != marks.ending.end();
      if (!play) {
        JumpTo(last + 1, PassEntry::kSkippedEnding, m - 1);
        continue;
      }
      ending = m;
      endingLast = last;
    }
    Enter(m);
    ++played;
    next_ = m + 1;
    if (afterJump && marks.fine) break;
    if (afterJump && marks.toCoda && !jumped_[m]) {
      jumped_[m] = true;
      if (const int coda = Target(*marks.toCoda, true); coda != 0) {
        JumpTo(coda, PassEntry::kToCoda, m);
        continue;
      }
    }
    if (marks.repeatTimes > 0 && !afterJump) {
      if (taken_[m] + 1 < std::min(marks.repeatTimes, kMaxRepeatTimes)) {
        ++taken_[m];
        ++pass;
        if (ending != 0) passes_.back().endingFirst = ending;
        JumpTo(sectionStart, PassEntry::kRepeat, m);
        continue;
      }
      pass = 1;
    }
    if (marks.daCapo && !jumped_[m]) {
      jumped_[m] = true;
      afterJump = true;
      JumpTo(1, PassEntry::kDaCapo, m);
      continue;
    }
    if (marks.dalSegno && !jumped_[m]) {
      jumped_[m] = true;
      if (const int segno = Target(*marks.dalSegno, false); segno != 0) {
        afterJump = true;
        JumpTo(segno, PassEntry::kDalSegno, m);
        continue;
      }
    }
  }
  return std::move(passes_);
}

}  // namespace

std::vector<PlayedPass> PlaybackOrder(const PlaybackMarks& marks, int measureCount) {
  if (measureCount < 1) return {};
  if (!marks.ChangesOrder()) return {PlayedPass{1, measureCount, PassEntry::kStart, 0, 0}};
  return Player(marks, measureCount).Play();
}

}  // namespace fxhost
