/*
 * Turns a command-line selection text into an EREGION over every staff of the score, and turns a
 * region back into text. ParseSelection splits the text at the dash between its two ends and reads
 * each end with ParsePoint: a measure through MeasureNumbers::Resolve, then an optional position
 * or 'end'. It checks both ends against the score's measures and measure durations, and only then
 * fills the region. Each failure leaves ok false with a message in error, while 'none' gives ok
 * true with no region.
 */
#include "fxhost/cli/selection_spec.h"

#include <charconv>

namespace fxhost::cli {

namespace {

// Accepts only a whole decimal number. An empty text, a leading '+' or space, trailing characters
// or a value too large for long all give false, so '12x' is refused rather than read as 12.
bool ParseInt(std::string_view text, long* value) {  // a position
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

struct Point {
  long measure = 0;
  std::optional<long> position;  // empty: the measure's start (for a start) or end (for an end)
};

bool ParsePoint(std::string_view text, bool isEnd, const MeasureNumbers& numbers, Point* point,
                std::string* error) {
  const auto colon = text.find(':');
  const Result<int> measure = numbers.Resolve(text.substr(0, colon));
  if (!measure) {
    *error = measure.error();
    return false;
  }
  point->measure = *measure;
  if (colon == std::string_view::npos) return true;
  const std::string_view position = text.substr(colon + 1);
  // 'end' is taken only for the end point, and it leaves position empty just as a bare measure
  // does.
  if (isEnd && position == "end") return true;
  long value = 0;
  if (!ParseInt(position, &value)) {
    *error = "'" + std::string(position) + "' is not a position in EDU" + (isEnd ? " or 'end'" : "");
    return false;
  }
  point->position = value;
  return true;
}

}  // namespace

SelectionParse ParseSelection(const std::string& text, const Document& score, const MeasureNumbers& numbers) {
  SelectionParse result;
  if (text == "none") {
    result.ok = true;
    return result;
  }
  // The dash between the two ends; one right after a colon is a minus sign.
  auto dash = text.find('-', 1);
  while (dash != std::string::npos && text[dash - 1] == ':') dash = text.find('-', dash + 1);
  const std::string_view whole(text);
  const std::string_view first = whole.substr(0, dash);
  // Without a dash both ends come from the same text, so '5' selects the whole of measure 5. In
  // '3:-2-4' the dash after the colon is skipped, so the ends are '3:-2' and '4', and the range
  // check below then refuses -2.
  const std::string_view last = dash == std::string::npos ? first : whole.substr(dash + 1);
  Point start, end;
  if (!ParsePoint(first, false, numbers, &start, &result.error) ||
      !ParsePoint(last, true, numbers, &end, &result.error)) {
    return result;
  }
  // A lone point with a position, such as '5:10', is refused. A lone measure is allowed because
  // its empty positions stretch to the measure's start and end.
  if (dash == std::string::npos && start.position) {
    result.error = "a single point is no region; write FROM-TO, for example 3:0-3:end";
    return result;
  }
  for (const Point* p : {&start, &end}) {
    if (!score.HasMeasure(static_cast<int>(p->measure))) {
      result.error = "measure " + numbers.Label(static_cast<int>(p->measure)) +
                     " is not in the score (it has measures " + numbers.Label(1) + " to " +
                     numbers.Label(score.MeasureCount()) + ")";
      return result;
    }
    const long duration = score.MeasureDuration(static_cast<int>(p->measure));
    // Positions run from 0 to one less than the measure's duration. With a duration of 3072,
    // position 3072 itself is refused.
    if (p->position && (*p->position < 0 || *p->position >= duration)) {
      result.error = "position " + std::to_string(*p->position) + " is not inside measure " +
                     numbers.Label(static_cast<int>(p->measure)) + " (0 to " + std::to_string(duration - 1) +
                     " EDU)";
      return result;
    }
  }
  EREGION region{};
  region.startMeasure = static_cast<std::int16_t>(start.measure);
  // An empty start position means the measure's start, 0. An empty end position becomes
  // kRegionToMeasureEnd rather than a number.
  region.startPosition = static_cast<std::int32_t>(start.position.value_or(0));
  region.endMeasure = static_cast<std::int16_t>(end.measure);
  region.endPosition = end.position ? static_cast<std::int32_t>(*end.position) : kRegionToMeasureEnd;
  // Every staff of the score: the slots of its instrument list.
  region.startSlot = 0;
  region.endSlot = static_cast<std::int16_t>(score.Layout().instruments.size() - 1);
  // The order is checked only after both ends are known to lie inside the score, so a missing
  // measure is reported before an order error.
  if (region.startMeasure > region.endMeasure ||
      (region.startMeasure == region.endMeasure && region.endPosition < region.startPosition)) {
    result.error = "the region ends before it starts";
    return result;
  }
  result.region = region;
  result.ok = true;
  return result;
}

std::string DescribeRegion(const EREGION& region, const MeasureNumbers& numbers) {
  auto point = [&](int measure, std::int32_t position, bool isEnd) {
    // Uses Name, not the Label of the error messages. The end shows 'end' only for
    // kRegionToMeasureEnd, while the start always shows its number.
    std::string text = numbers.Name(measure) + ":";
    return text + (isEnd && position == kRegionToMeasureEnd ? std::string("end") : std::to_string(position));
  };
  return point(region.startMeasure, region.startPosition, false) + "-" +
         point(region.endMeasure, region.endPosition, true);
}

}  // namespace fxhost::cli
