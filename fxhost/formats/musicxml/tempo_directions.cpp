/*
 * Builds the <direction> markup fxhost writes for tempo records and reads back the ids that mark
 * such directions as its own. WrittenIdText and ParseWrittenId are inverses over the form
 * "fxhost-tempo-N", then optional "-bK" and "-aK" in that order, then optional "-e". RoleOf
 * chooses how a record is drawn and InRun tells whether a place falls inside the notation's run.
 * TempoDirection returns the markup split around the id value, so the caller inserts the id
 * between head and tail.
 */
#include "fxhost/formats/musicxml/tempo_directions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "fxhost/formats/musicxml/tempo_value.h"

namespace fxhost::musicxml {

namespace {

constexpr std::string_view kIdPrefix = "fxhost-tempo-";
// No score has more elements than this between two of its notes; a larger
// count in an id is not one fxhost wrote.
constexpr int kMaxPlacing = 64;

// A number at the start of text, moving text past it.
std::optional<int> TakeNumber(std::string_view& text, int max) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Fails with no digits, a sign, or a value above max: "12-b3" with max 64 gives 12 and leaves
  // "-b3".
  if (error != std::errc() || end == text.data() || value < 0 || value > max || text.front() == '+') {
    return std::nullopt;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// A tempo as a metronome mark's count: a whole number for a printed mark,
// else up to three places, enough to tell steps apart.
std::string PerMinuteText(double perMinute, bool whole) {
  // Rounded and at least 1, so 0.4 gives "1".
  if (whole) return std::to_string(std::max<long>(1, std::lround(perMinute)));
  char text[32];
  // Trailing zeros and then a bare point are dropped: 120.500 gives "120.5", and 96.000 gives
  // "96".
  std::snprintf(text, sizeof text, "%.3f", perMinute);
  std::string trimmed = text;
  while (trimmed.back() == '0') trimmed.pop_back();
  if (trimmed.back() == '.') trimmed.pop_back();
  return trimmed;
}

std::string Metronome(const TempoNotation& notation, std::int32_t realTempo, bool printed) {
  // Beat length in quarters; a value that is not positive counts as one quarter.
  const double beat = notation.beatQuarters > 0 ? notation.beatQuarters : 1.0;
  // In quarters a hidden step reads as its sound does.
  const std::string count = !printed && beat == 1.0
                                ? QuartersPerMinuteText(realTempo)
                                : PerMinuteText(QuartersPerMinute(realTempo) / beat, printed);
  return std::string("<direction-type><metronome") + (printed ? "" : " print-object=\"no\"") +
         "><beat-unit>" + notation.beatUnit + "</beat-unit>" + (notation.dotted ? "<beat-unit-dot/>" : "") +
         "<per-minute>" + count + "</per-minute></metronome></direction-type>";
}

std::string Words(const char* text) {
  return std::string("<direction-type><words>") + text + "</words></direction-type>";
}

}  // namespace

std::optional<WrittenId> ParseWrittenId(std::string_view id) {
  if (id.substr(0, kIdPrefix.size()) != kIdPrefix) return std::nullopt;
  id.remove_prefix(kIdPrefix.size());
  WrittenId written;
  // The number may be at most 2^30.
  const auto number = TakeNumber(id, 1 << 30);
  if (!number) return std::nullopt;
  written.number = *number;
  // 'b' is tried before 'a', so "-a2-b1" leaves "-b1" unread and is refused; a zero count is
  // refused too, since the writer omits zeros.
  for (const char part : {'b', 'a'}) {
    if (id.size() < 2 || id[0] != '-' || id[1] != part) continue;
    id.remove_prefix(2);
    const auto count = TakeNumber(id, kMaxPlacing);
    if (!count || *count == 0) return std::nullopt;
    (part == 'b' ? written.before : written.after) = *count;
  }
  // "-e" counts only as the whole remainder.
  if (id == "-e") {
    written.opened = true;
    id.remove_prefix(2);
  }
  if (!id.empty()) return std::nullopt;
  return written;
}

std::string WrittenIdText(const WrittenId& id) {
  // Zero counts and an unopened measure are left out: {7, 2, 0, true} gives "fxhost-tempo-7-b2-e".
  std::string text = std::string(kIdPrefix) + std::to_string(id.number);
  if (id.before > 0) text += "-b" + std::to_string(id.before);
  if (id.after > 0) text += "-a" + std::to_string(id.after);
  if (id.opened) text += "-e";
  return text;
}

TempoRole RoleOf(const TempoNotation& notation, const TempoNotation::Record& record) {
  // When nothing is printed, every record is a plain step.
  if (!notation.printed) return TempoRole::kStep;
  // Closing is tested first, so a record that is both opening and closing is drawn as closing.
  if (notation.closing && *notation.closing == record) return TempoRole::kClosing;
  // The opening record counts as opening only under an accelerando or ritardando; otherwise it is
  // a step.
  if (notation.opening && *notation.opening == record && notation.change != TempoNotation::Change::kNone) {
    return TempoRole::kOpening;
  }
  return TempoRole::kStep;
}

bool InRun(const TempoNotation& notation, int measure, std::int32_t position) {
  if (!notation.closing) return false;
  // With no opening, the run is the closing record alone; the pairs compare measure first, then
  // position.
  const TempoNotation::Record& from = notation.opening ? *notation.opening : *notation.closing;
  const auto place = std::make_pair(measure, position);
  return std::make_pair(from.measure, from.position) <= place &&
         place <= std::make_pair(notation.closing->measure, notation.closing->position);
}

DirectionText TempoDirection(TempoRole role, std::int32_t realTempo, const TempoNotation& notation) {
  DirectionText text;
  std::string types;
  switch (role) {
    case TempoRole::kOpening:
      types = Words(notation.change == TempoNotation::Change::kAccelerando ? "accel." : "rit.") +
              Metronome(notation, realTempo, false);
      break;
    case TempoRole::kClosing:
      types = (notation.aTempo ? Words("a tempo") : std::string()) + Metronome(notation, realTempo, true);
      break;
    case TempoRole::kStep: types = Metronome(notation, realTempo, false); break;
  }
  // Only opening and closing directions are placed above the staff.
  text.head = std::string("<direction") + (role == TempoRole::kStep ? "" : " placement=\"above\"") + " id=\"";
  // The sound tempo always uses the text that reads back as realTempo, whatever the mark shows.
  text.tail = "\">" + types + "<sound tempo=\"" + QuartersPerMinuteText(realTempo) + "\"/></direction>";
  return text;
}

}  // namespace fxhost::musicxml
