/*
 * Turns a metronome text such as q.=80 into a TempoMark, and a unit back into its letter.
 * ParseTempoMark reads from left to right: the unit letter, at most one dot, '=' and a count. It
 * stops at the first thing out of place with a message naming it. UnitName writes a unit with the
 * same letters, so a parsed mark prints back as it was written.
 */
#include "fxhost/cli/options/tempo_option.h"

#include <charconv>

#include "dialog/accelrit_controls.h"

namespace fxhost::cli {

namespace {

std::string Quoted(const std::string& text) { return std::string("'") + text + "'"; }

// The letters of the beat units, sixteenth to whole.
constexpr char kUnitLetters[kBeatUnitCount + 1] = "seqhw";

// A unit is the index of its letter in kUnitLetters, so 'q' gives 2; any other letter gives -1,
// which ParseTempoMark treats as no unit.
int UnitIndex(char letter) {
  for (int unit = 0; unit < kBeatUnitCount; ++unit) {
    if (kUnitLetters[unit] == letter) return unit;
  }
  return -1;
}
}  // namespace

Result<TempoMark> ParseTempoMark(const std::string& text) {
  TempoMark mark;
  std::string_view rest(text);
  const std::string range = "the dialog takes " + std::to_string(QKTM_TEMPO_MIN) + " to " +
                            std::to_string(QKTM_TEMPO_MAX) + " beats per minute";
  // Spaces are refused first, so 'q = 120' gets this message rather than one about a missing '='.
  if (rest.find_first_of(" \t") != std::string_view::npos) {
    return Fail(Quoted(text) + " has spaces; write the mark without them, as in q=120");
  }
  if (rest.empty() || UnitIndex(rest[0]) < 0) {
    return Fail(Quoted(text) + " does not start with a beat unit (s, e, q, h or w)");
  }
  mark.unit = UnitIndex(rest[0]);
  rest.remove_prefix(1);
  if (!rest.empty() && rest[0] == '.') {
    mark.dotted = true;
    rest.remove_prefix(1);
  }
  if (!rest.empty() && rest[0] == '.') {
    return Fail(Quoted(text) + " has more than one dot; a dotted unit has one, as in q.=80");
  }
  if (rest.empty() || rest[0] != '=') {
    return Fail(Quoted(text) + " lacks '=' between the beat unit and the count, as in q=120");
  }
  rest.remove_prefix(1);
  const char* end = rest.data() + rest.size();
  // from_chars takes a leading minus but not a plus, so a sign is stepped over here and judged
  // below, once the digits are known to be well formed.
  const bool sign = !rest.empty() && (rest[0] == '-' || rest[0] == '+');
  auto [ptr, ec] = std::from_chars(rest.data() + (sign ? 1 : 0), end, mark.count);
  if (rest.size() <= (sign ? 1u : 0u) || ptr != end ||
      (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    return Fail(Quoted(text) + " does not end with a count of beats per minute, as in q=120");
  }
  if (ec == std::errc::result_out_of_range)
    return Fail(Quoted(text) + ": the count is far too large; " + range);
  if (sign && rest[0] == '+')
    return Fail(Quoted(text) + ": the count is written without a sign, as in q=120");
  // A minus is folded into the count so that 'q=-5' reaches the positive-count message, with the
  // dialog's range, rather than a format message; 'q=0' ends there too.
  if (sign && rest[0] == '-') mark.count = -mark.count;
  if (mark.count <= 0) return Fail(Quoted(text) + ": the count must be a positive number; " + range);
  return mark;
}

std::string UnitName(int unit, bool dotted) {
  // A unit outside the table falls back to the quarter's letter instead of reading past
  // kUnitLetters.
  std::string name(1, kUnitLetters[unit >= 0 && unit < kBeatUnitCount ? unit : kBeatQuarter]);
  return dotted ? name + "." : name;
}

}  // namespace fxhost::cli
