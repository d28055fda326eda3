#include "fxhost/cli/options/selection_option.h"

#include <charconv>

namespace fxhost::cli {

namespace {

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

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  return quoted += "'";
}

Result<Point> ParsePoint(std::string_view text, bool isEnd, const MeasureNumbers& numbers) {
  Point point;
  const auto colon = text.find(':');
  const Result<int> measure = numbers.Resolve(text.substr(0, colon));
  if (!measure) return measure.failure();
  point.measure = *measure;
  if (colon == std::string_view::npos) return point;
  const std::string_view position = text.substr(colon + 1);
  if (isEnd && position == "end") return point;
  long value = 0;
  if (!ParseInt(position, &value)) {
    return Fail(Quoted(position) + " is not a position in EDU" + (isEnd ? " or 'end'" : ""));
  }
  point.position = value;
  return point;
}

// Both ends must lie in the score, each position inside its measure. A start
// at 0 is the measure's start even in a measure of 0 EDU, as a whole measure
// starts there and DescribeRegion writes it so.
Status CheckInScore(const Point& p, bool isEnd, const Document& score, const MeasureNumbers& numbers) {
  if (!score.HasMeasure(static_cast<int>(p.measure))) {
    return Fail("measure " + numbers.Label(static_cast<int>(p.measure)) +
                " is not in the score (it has measures " + numbers.Label(1) + " to " +
                numbers.Label(score.MeasureCount()) + ")");
  }
  const long duration = score.MeasureDuration(static_cast<int>(p.measure));
  if (p.position && (*p.position < 0 || *p.position >= duration) && (isEnd || *p.position != 0)) {
    return Fail("position " + std::to_string(*p.position) + " is not inside measure " +
                numbers.Label(static_cast<int>(p.measure)) +
                (duration > 0 ? " (0 to " + std::to_string(duration - 1) + " EDU)" : " (it lasts 0 EDU)"));
  }
  return {};
}

}  // namespace

Result<std::optional<EREGION>> ParseSelection(const std::string& text, const Document& score,
                                              const MeasureNumbers& numbers) {
  if (text == "none") return std::optional<EREGION>();
  // The dash between the two ends; one right after a colon is a minus sign.
  auto dash = text.find('-', 1);
  while (dash != std::string::npos && text[dash - 1] == ':') dash = text.find('-', dash + 1);
  const std::string_view whole(text);
  const std::string_view first = whole.substr(0, dash);
  const std::string_view last = dash == std::string::npos ? first : whole.substr(dash + 1);
  const Result<Point> start = ParsePoint(first, false, numbers);
  if (!start) return start.failure();
  const Result<Point> end = ParsePoint(last, true, numbers);
  if (!end) return end.failure();
  if (dash == std::string::npos && start->position) {
    return Fail("a single point is no region; write FROM-TO, for example 3:0-3:end");
  }
  for (const bool isEnd : {false, true}) {
    const Status inScore = CheckInScore(isEnd ? *end : *start, isEnd, score, numbers);
    if (!inScore) return inScore.failure();
  }
  EREGION region{};
  region.startMeasure = static_cast<std::int16_t>(start->measure);
  region.startPosition = static_cast<std::int32_t>(start->position.value_or(0));
  region.endMeasure = static_cast<std::int16_t>(end->measure);
  region.endPosition = end->position ? static_cast<std::int32_t>(*end->position) : kRegionToMeasureEnd;
  // Every staff of the score: the slots of its instrument list.
  region.startSlot = 0;
  region.endSlot = static_cast<std::int16_t>(score.Layout().instruments.size() - 1);
  if (region.startMeasure > region.endMeasure ||
      (region.startMeasure == region.endMeasure && region.endPosition < region.startPosition)) {
    return Fail("the region ends before it starts");
  }
  return std::optional<EREGION>(region);
}

std::string DescribeRegion(const EREGION& region, const MeasureNumbers& numbers) {
  auto point = [&](int measure, std::int32_t position, bool isEnd) {
    std::string text = numbers.Name(measure) + ":";
    return text + (isEnd && position == kRegionToMeasureEnd ? std::string("end") : std::to_string(position));
  };
  return point(region.startMeasure, region.startPosition, false) + "-" +
         point(region.endMeasure, region.endPosition, true);
}

}  // namespace fxhost::cli
