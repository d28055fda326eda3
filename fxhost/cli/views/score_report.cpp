#include "fxhost/cli/views/score_report.h"

#include <cstdio>
#include <map>

#include "fxhost/cli/options/tempo_option.h"
#include "fxhost/document/score_timing.h"

namespace fxhost::cli {

namespace {

std::string QuarterTempo(std::int32_t realTempo) {
  char text[48];
  std::snprintf(text, sizeof text, "%d (q=%.1f)", realTempo, BeatsPerMinute(realTempo, 1024));
  return text;
}

std::string Place(const MeasureNumbers& numbers, int measure, std::int32_t position) {
  return "measure " + numbers.Label(measure) + " at " + std::to_string(position) + " EDU";
}

std::string Change(double before, double after) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f s", after - before);
  return text;
}

}  // namespace

std::string DurationText(double seconds) {
  char text[32];
  if (seconds >= 60) {
    const int minutes = static_cast<int>(seconds / 60);
    std::snprintf(text, sizeof text, "%d:%05.2f", minutes, seconds - 60.0 * minutes);
  } else {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  }
  return text;
}

void PrintTiming(std::ostream& out, const Document* before, const Document& after,
                 const std::optional<EREGION>& region, const MeasureNumbers& numbers) {
  const ScoreTimeline timeline(after);
  const TempoCurve now(after, timeline);
  std::optional<TempoCurve> then;
  if (before != nullptr) then.emplace(*before, ScoreTimeline(*before));
  auto line = [&](const std::string& what, std::int64_t from, std::int64_t to) {
    const double seconds = now.Seconds(from, to);
    out << "  " << what << ": ";
    if (then) {
      const double earlier = then->Seconds(from, to);
      out << DurationText(earlier) << " before, " << DurationText(seconds) << " after ("
          << Change(earlier, seconds) << ")\n";
    } else {
      out << DurationText(seconds) << "\n";
    }
  };
  out << "Playing time (each tempo record holds until the next; q=120 before the first):\n";
  if (region) {
    const auto [from, to] = timeline.Span(*region);
    line(
        "region, measure " + numbers.Label(region->startMeasure) + " to " + numbers.Label(region->endMeasure),
        from, to);
  }
  line("whole score, " + std::to_string(after.MeasureCount()) + " measures", 0, timeline.End());
}

std::vector<std::string> SharedPlaceWarnings(const Document& score, const MeasureNumbers& numbers,
                                             std::size_t limit) {
  std::vector<std::string> warnings;
  std::size_t places = 0;
  for (std::uint16_t owner : score.TempoOwners()) {
    // Each place's tempos in index order, the order playback meets them.
    std::map<std::int32_t, std::vector<std::int32_t>> byPlace;
    for (const EDTTempo& record : score.TempoRecords(owner))
      byPlace[record.position].push_back(record.realTempo);
    for (const auto& [position, tempos] : byPlace) {
      if (tempos.size() < 2 || ++places > limit) continue;
      std::string list;
      for (std::size_t k = 0; k < tempos.size(); ++k)
        list += (k == 0 ? "" : ", ") + std::to_string(tempos[k]);
      warnings.push_back(Place(numbers, owner, position) + " holds " + std::to_string(tempos.size()) +
                         " tempo records (" + list + "); playback follows the last, " +
                         QuarterTempo(tempos.back()));
    }
  }
  if (places > limit) {
    warnings.push_back("... and " + std::to_string(places - limit) +
                       " more places with several tempo records");
  }
  return warnings;
}

std::vector<std::string> RefusedRecordWarnings(const std::vector<RefusedTempoRecord>& refused,
                                               const MeasureNumbers& numbers, std::size_t limit) {
  std::vector<std::string> warnings;
  for (std::size_t i = 0; i < refused.size() && i < limit; ++i) {
    warnings.push_back(
        "the host refused the tempo record " + QuarterTempo(refused[i].record.realTempo) +
        " that the plug-in asked for at " + Place(numbers, refused[i].owner, refused[i].record.position) +
        (refused[i].owner == 0 ? " (no measure has that number)" : " (the measure holds no more)"));
  }
  if (refused.size() > limit) {
    warnings.push_back("... and " + std::to_string(refused.size() - limit) + " more refused tempo records");
  }
  return warnings;
}

}  // namespace fxhost::cli
