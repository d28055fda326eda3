#include "fxhost/cli/options/selection_option.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <utility>

namespace fxhost::cli {

namespace {

bool ParseInt(std::string_view text, long* value) {  // a position
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

// A position in beats: beat `beat`, and numerator/denominator of a beat more.
struct BeatPosition {
  long beat = 1;
  long numerator = 0;
  long denominator = 1;
  std::string text;  // as written
};

struct Point {
  long measure = 0;
  std::optional<long> position;  // empty: the measure's start (for a start) or end (for an end)
  std::optional<BeatPosition> beat;
};

// A part of a beat is written with a denominator up to this (a 1024th of a
// beat is finer than any EDU of a quarter's beat already).
constexpr long kMaxBeatDenominator = 1 << 20;

// "3" or "2+1/2": a beat from 1, and a fraction below 1 of the next.
std::optional<BeatPosition> ParseBeat(std::string_view text) {
  BeatPosition beat;
  beat.text = text;
  const auto plus = text.find('+');
  if (!ParseInt(text.substr(0, plus), &beat.beat) || beat.beat < 1) return std::nullopt;
  if (plus == std::string_view::npos) return beat;
  const std::string_view fraction = text.substr(plus + 1);
  const auto slash = fraction.find('/');
  if (slash == std::string_view::npos || !ParseInt(fraction.substr(0, slash), &beat.numerator) ||
      !ParseInt(fraction.substr(slash + 1), &beat.denominator) || beat.numerator < 0 ||
      beat.denominator < 1 || beat.denominator > kMaxBeatDenominator || beat.numerator >= beat.denominator) {
    return std::nullopt;
  }
  return beat;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  return quoted += "'";
}

Result<Point> ParsePoint(std::string_view text, bool isEnd, const MeasureNumbers& numbers) {
  Point point;
  const auto colon = text.find(':');
  // Without a colon, a dot starts a beat.
  const auto dot = colon == std::string_view::npos ? text.find('.') : std::string_view::npos;
  const Result<int> measure = numbers.Resolve(text.substr(0, std::min(colon, dot)));
  if (!measure) return measure.failure();
  point.measure = *measure;
  if (dot != std::string_view::npos) {
    point.beat = ParseBeat(text.substr(dot + 1));
    if (!point.beat) {
      return Fail(Quoted(text.substr(dot + 1)) +
                  " is not a beat (a beat from 1, and a part of the next as +N/D: 3, 2+1/2)");
    }
    return point;
  }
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

std::string Plural(std::int64_t count, const std::string& one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

// A beat's note value, for messages.
std::string BeatName(std::int32_t beat) {
  static const std::pair<std::int32_t, const char*> kNames[] = {
      {4096, "whole notes"}, {3072, "dotted halves"}, {2048, "halves"},  {1536, "dotted quarters"},
      {1024, "quarters"},    {768, "dotted eighths"}, {512, "eighths"},  {384, "dotted sixteenths"},
      {256, "sixteenths"},   {128, "32nd notes"},     {64, "64th notes"}};
  for (const auto& [length, name] : kNames)
    if (length == beat) return name;
  return std::to_string(beat) + " EDU each";
}

// A measure's length in beats: "4 beats", "1/2 beat", "2 1/2 beats".
std::string LengthInBeats(std::int64_t duration, std::int32_t beat) {
  const std::int64_t whole = duration / beat;
  const std::int64_t divisor = std::gcd(duration % beat, std::int64_t{beat});
  const std::int64_t rest = duration % beat / divisor, over = beat / divisor;
  if (rest == 0) return Plural(whole, "beat");
  const std::string fraction = std::to_string(rest) + "/" + std::to_string(over);
  return (whole > 0 ? std::to_string(whole) + " " + fraction + " beats" : fraction + " beat");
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

// A position in beats in EDU from the measure's start, refused where the
// measure has no such beat.
Status ResolveBeat(Point& p, const Document& score, const MeasureNumbers& numbers,
                   const std::vector<std::int32_t>& countingBeats) {
  if (!p.beat || !score.HasMeasure(static_cast<int>(p.measure))) return {};
  const auto i = static_cast<std::size_t>(p.measure) - 1;
  const std::int32_t beat = i < countingBeats.size() && countingBeats[i] > 0 ? countingBeats[i] : 1024;
  const std::int64_t duration = score.MeasureDuration(static_cast<int>(p.measure));
  const BeatPosition& b = *p.beat;
  // Halves of an EDU round up.
  const std::int64_t part = (2 * b.numerator * beat + b.denominator) / (2 * b.denominator);
  const bool inMeasure = b.beat - 1 < duration / beat + 1 && (b.beat - 1) * beat + part < duration;
  if (!inMeasure && !(b.beat == 1 && part == 0)) {
    return Fail("beat " + b.text + " is not in measure " + numbers.Label(static_cast<int>(p.measure)) +
                ", which lasts " + LengthInBeats(duration, beat) + " (" + BeatName(beat) + ")");
  }
  p.position = (b.beat - 1) * beat + part;
  return {};
}

}  // namespace

Result<std::optional<EREGION>> ParseSelection(const std::string& text, const Document& score,
                                              const MeasureNumbers& numbers,
                                              const std::vector<std::int32_t>& countingBeats) {
  if (text == "none") return std::optional<EREGION>();
  // The dash between the two ends; one right after a colon is a minus sign.
  auto dash = text.find('-', 1);
  while (dash != std::string::npos && text[dash - 1] == ':') dash = text.find('-', dash + 1);
  const std::string_view whole(text);
  const std::string_view first = whole.substr(0, dash);
  const std::string_view last = dash == std::string::npos ? first : whole.substr(dash + 1);
  Result<Point> start = ParsePoint(first, false, numbers);
  if (!start) return start.failure();
  Result<Point> end = ParsePoint(last, true, numbers);
  if (!end) return end.failure();
  if (dash == std::string::npos && (start->position || start->beat)) {
    return Fail("a single point is no region; write FROM-TO, for example 3:0-3:end or 3.2-4.1");
  }
  for (Point* p : {&*start, &*end}) {
    const Status resolved = ResolveBeat(*p, score, numbers, countingBeats);
    if (!resolved) return resolved.failure();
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
