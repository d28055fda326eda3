// The --select parser, on a score and measure numbers built from the first
// input bytes; the rest is the option's text. A region it accepts lies in the
// score and does not end before it starts, and the region written back as
// --select text reads back to the same region. Plain texts ("5-12", "7",
// "#2-#3") must select exactly those whole measures; plain positions in beats
// ("5.3-7.2") must start and end at that beat, counted in the measure's
// beat, and be refused exactly where the measure has no such beat.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fxhost/cli/options/measure_beats.h"
#include "fxhost/cli/options/selection_option.h"
#include "fxhost/document/measure_numbers.h"
#include "fxhost/document/score_document.h"

namespace {

using fuzz::FuzzInput;

std::string Describe(const EREGION& r) {
  return std::to_string(r.startMeasure) + ":" + std::to_string(r.startPosition) + "-" +
         std::to_string(r.endMeasure) + ":" + std::to_string(r.endPosition);
}

bool Same(const EREGION& a, const EREGION& b) {
  return a.startMeasure == b.startMeasure && a.startPosition == b.startPosition &&
         a.endMeasure == b.endMeasure && a.endPosition == b.endPosition && a.startSlot == b.startSlot &&
         a.endSlot == b.endSlot;
}

// "N" or "N-M" of decimal measure names ('#' before each when hashed), as
// the two measure names; nothing for any other text.
std::optional<std::pair<std::string, std::string>> PlainRange(const std::string& text, bool hashed) {
  const std::size_t dash = text.find('-');
  const std::string first = text.substr(0, dash);
  const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
  auto plain = [&](const std::string& name) {
    std::size_t i = hashed ? 1 : 0;
    if (hashed && (name.empty() || name[0] != '#')) return false;
    if (name.size() <= i || name.size() > i + 9) return false;
    for (; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
  };
  if (!plain(first) || !plain(last)) return std::nullopt;
  return std::make_pair(first.substr(hashed ? 1 : 0), last.substr(hashed ? 1 : 0));
}

// "M.B" or "M.B-N.C" of decimal measure names ('#' before each when hashed)
// and decimal beats: the two measure names and beats; nothing for any other text.
struct BeatPoint {
  std::string measure;
  long long beat = 0;
};
std::optional<std::pair<BeatPoint, BeatPoint>> PlainBeats(const std::string& text, bool hashed) {
  const std::size_t dash = text.find('-');
  auto point = [&](const std::string& part) -> std::optional<BeatPoint> {
    const std::size_t dot = part.find('.');
    if (dot == std::string::npos) return std::nullopt;
    const auto names = PlainRange(part.substr(0, dot), hashed);
    const std::string beat = part.substr(dot + 1);
    if (!names || beat.empty() || beat.size() > 9) return std::nullopt;
    for (const char c : beat) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    return BeatPoint{names->first, std::stoll(beat)};
  };
  const auto first = point(text.substr(0, dash));
  const auto last = dash == std::string::npos ? first : point(text.substr(dash + 1));
  if (!first || !last || dash == std::string::npos) return std::nullopt;
  return std::make_pair(*first, *last);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const int measureCount = static_cast<int>(in.IntIn(0, 40));
  std::vector<std::int32_t> durations;
  durations.reserve(static_cast<std::size_t>(measureCount));
  for (int m = 0; m < measureCount; ++m)
    durations.push_back(in.OneOf<std::int32_t>({4096, 3072, 1, 0, 2147483647}));
  const fxhost::Document score(durations);
  // Printed numbers, as a MusicXML score has them: none, or a list that may
  // start at 0, repeat, or hold text.
  std::vector<std::string> printed;
  const bool numbered = in.Bool();
  if (numbered) {
    for (int m = 1; m <= measureCount; ++m) {
      printed.push_back(in.OneOf<std::string>({std::to_string(m), std::to_string(m - 1), "", "20", "3a", "-1",
                                               "#2", "X", std::to_string(m + 100)}));
    }
  }
  const fxhost::MeasureNumbers numbers =
      numbered ? fxhost::MeasureNumbers(printed) : fxhost::MeasureNumbers();
  const std::string text = in.Rest();
  // Time signatures by measure, so that measures count quarters, eighths (or
  // dotted quarters where six of them fill the measure) or the beat their
  // length suggests.
  std::vector<std::int32_t> signatureBeats;
  for (int m = 1; m <= measureCount; ++m)
    signatureBeats.push_back(std::vector<std::int32_t>{1024, 512, 0}[m % 3]);
  const std::vector<std::int32_t> beats = fxhost::cli::CountingBeats(score, signatureBeats);
  for (int m = 1; m <= measureCount; ++m) {
    const std::int32_t beat = beats[static_cast<std::size_t>(m) - 1];
    const std::int32_t base = signatureBeats[static_cast<std::size_t>(m) - 1];
    FUZZ_CHECK(beat >= 0 && (base == 0 || beat == base || beat == 3 * base),
               "measure " + std::to_string(m) + " counts in " + std::to_string(beat) + " EDU");
  }

  const fxhost::Result<std::optional<EREGION>> parsed =
      fxhost::cli::ParseSelection(text, score, numbers, beats);
  if (const auto plainBeats = PlainBeats(text, numbered)) {
    // Beat B of measure M lies (B - 1) beats into it, and exists while that
    // is inside the measure (beat 1 always starts it).
    bool inScore = true;
    std::vector<long long> expected;
    for (const BeatPoint& p : {plainBeats->first, plainBeats->second}) {
      const long long m = std::stoll(p.measure);
      if (m < 1 || m > measureCount) {
        inScore = false;
        break;
      }
      const std::int32_t counted = beats[static_cast<std::size_t>(m) - 1];
      const long long beat = counted > 0 ? counted : 1024;
      const long long position = (p.beat - 1) * beat;
      inScore =
          inScore && p.beat >= 1 && (position < score.MeasureDuration(static_cast<int>(m)) || p.beat == 1);
      expected.push_back(position);
    }
    if (inScore && parsed) {
      FUZZ_CHECK(parsed->has_value() && (*parsed)->startPosition == expected[0] &&
                     (*parsed)->endPosition == expected[1],
                 "'" + text + "' read as " + Describe(**parsed));
    }
    if (!inScore) FUZZ_CHECK(!parsed.ok(), "'" + text + "' accepted a beat the measure does not have");
  }
  const auto plain = PlainRange(text, numbered);
  if (plain) {
    // Plain names: the measures they name by their decimal value (as indexes).
    const long long first = std::stoll(plain->first);
    const long long last = std::stoll(plain->second);
    const bool inScore = first >= 1 && last >= first && last <= measureCount;
    FUZZ_CHECK(parsed.ok() == inScore, "'" + text + "' on " + std::to_string(measureCount) +
                                           " measures: " + (parsed ? "accepted" : parsed.error()));
    if (inScore) {
      FUZZ_CHECK(
          parsed.ok() && parsed->has_value() && (*parsed)->startMeasure == first &&
              (*parsed)->endMeasure == last && (*parsed)->startPosition == 0 &&
              (*parsed)->endPosition == kRegionToMeasureEnd,
          "'" + text + "' read as " + (parsed && *parsed ? Describe(**parsed) : std::string("nothing")));
    }
  }
  if (!parsed) {
    FUZZ_CHECK(!parsed.error().empty(), "a refusal without a message");
    return 0;
  }
  if (!parsed->has_value()) {
    FUZZ_CHECK(text == "none", "'" + text + "' selected nothing");
    return 0;
  }
  const EREGION& region = **parsed;
  FUZZ_CHECK(score.HasMeasure(region.startMeasure) && score.HasMeasure(region.endMeasure) &&
                 region.startMeasure <= region.endMeasure,
             "'" + text + "' selected " + Describe(region));
  const std::int32_t startLength = score.MeasureDuration(region.startMeasure);
  const std::int32_t endLength = score.MeasureDuration(region.endMeasure);
  // A whole measure starts at 0 even when it lasts 0 EDU.
  FUZZ_CHECK(region.startPosition == 0 || (region.startPosition > 0 && region.startPosition < startLength),
             "'" + text + "' starts outside its measure: " + Describe(region));
  FUZZ_CHECK(region.endPosition == kRegionToMeasureEnd ||
                 (region.endPosition >= 0 && region.endPosition < endLength),
             "'" + text + "' ends outside its measure: " + Describe(region));
  FUZZ_CHECK(region.startMeasure < region.endMeasure || region.startPosition <= region.endPosition,
             "'" + text + "' ends before it starts: " + Describe(region));
  const std::string written = fxhost::cli::DescribeRegion(region, numbers);
  const fxhost::Result<std::optional<EREGION>> again =
      fxhost::cli::ParseSelection(written, score, numbers, beats);
  FUZZ_CHECK(again.ok() && again->has_value() && Same(**again, region),
             "'" + text + "' selected " + Describe(region) + ", written as '" + written + "', which reads " +
                 (again ? (again->has_value() ? Describe(**again) : "none") : again.error()));
  return 0;
}
