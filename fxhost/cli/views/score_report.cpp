/*
 * Turns the played and written tempo data of one or two Documents into report text. PrintTiming
 * writes a timing summary to the stream. The warning builders return lines for the caller; three
 * of them stop after `limit` items and add one line counting the rest. Durations come from
 * PlayedScore, which follows repeats and jumps. Score positions come from ScoreTimeline, and the
 * tempo in force at a moment comes from TempoCurve. Each of these is built from the Document
 * passed in.
 */
#include "fxhost/cli/views/score_report.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "fxhost/base/concat.h"
#include "fxhost/cli/options/tempo_option.h"
#include "fxhost/document/score_timing.h"

namespace fxhost::cli {

namespace {

std::string QuarterTempo(std::int32_t realTempo) {
  char text[48];
  // Beats per minute are computed with a beat length of 1024 and shown as q=, after the raw tempo
  // value.
  std::snprintf(text, sizeof text, "%d (q=%.1f)", realTempo, BeatsPerMinute(realTempo, 1024));
  return text;
}

std::string Place(const MeasureNumbers& numbers, int measure, std::int32_t position) {
  return "measure " + numbers.Label(measure) + " at " + std::to_string(position) + " EDU";
}

std::string Change(double before, double after) {
  char text[32];
  // Signed, with two decimals: 95.5 s before and 93.25 s after give "-2.25 s".
  std::snprintf(text, sizeof text, "%+.2f s", after - before);
  return text;
}

}  // namespace

std::string DurationText(double seconds) {
  char text[32];
  // Minutes are truncated and the rest is zero-padded to five characters, so 125.4 s gives
  // "2:05.40". Anything under a minute, including a negative value, stays in seconds.
  if (seconds >= 60) {
    const int minutes = static_cast<int>(seconds / 60);
    std::snprintf(text, sizeof text, "%d:%05.2f", minutes, seconds - 60.0 * minutes);
  } else {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  }
  return text;
}

// The passes as measure ranges, "1-8, 5-8, 9-16", at most `limit` of them.
std::string OrderText(const PlayedScore& played, const MeasureNumbers& numbers, std::size_t limit = 12) {
  std::string text;
  const auto& passes = played.Passes();
  for (std::size_t i = 0; i < passes.size() && i < limit; ++i) {
    const PlayedPass& p = passes[i].measures;
    if (i > 0) text += ", ";
    text += numbers.Label(p.first);
    // A single-measure pass shows one label. With the default limit, 14 passes end in ", ... (14
    // passes)".
    if (p.last != p.first) text += Concat({"-", numbers.Label(p.last)});
  }
  if (passes.size() > limit) text += ", ... (" + std::to_string(passes.size()) + " passes)";
  return text;
}

void PrintTiming(std::ostream& out, const Document* before, const Document& after,
                 const std::optional<EREGION>& region, const MeasureNumbers& numbers) {
  const ScoreTimeline timeline(after);
  const PlayedScore now(after);
  std::optional<PlayedScore> then;
  if (before != nullptr) then.emplace(*before);
  auto line = [&](const std::string& what, std::int64_t from, std::int64_t to) {
    const double seconds = now.Seconds(from, to);
    out << "  " << what << ": ";
    if (then) {
      // The before score is timed over the span measured on the after score, so both figures cover
      // the same stretch of score positions.
      const double earlier = then->Seconds(from, to);
      out << DurationText(earlier) << " before, " << DurationText(seconds) << " after ("
          << Change(earlier, seconds) << ")\n";
    } else {
      out << DurationText(seconds) << "\n";
    }
  };
  if (now.FollowsMarks()) {
    out << "Playing time with repeats and jumps, measures played " << OrderText(now, numbers)
        << " (each tempo record holds until the next; q=120 before the first):\n";
  } else {
    out << "Playing time (each tempo record holds until the next; q=120 before the first):\n";
  }
  if (region) {
    const auto [from, to] = timeline.Span(*region);
    const auto [fewest, most] = now.PassesThrough(from, to);
    std::string times;
    // "played 2 times" when every pass through the region counts the same, "2 to 3 times" when the
    // counts differ, and nothing when the region plays only once.
    if (most > 1) {
      times = ", played " + (fewest == most ? std::string() : std::to_string(fewest) + " to ") +
              std::to_string(most) + " times";
    }
    line("region, measure " + numbers.Label(region->startMeasure) + " to " +
             numbers.Label(region->endMeasure) + times,
         from, to);
  }
  if (now.FollowsMarks()) {
    out << "  whole score, " << after.MeasureCount() << " measures, " << now.PlayedMeasures() << " played: ";
    // With repeats followed, each score is timed over its own played length, so a run that changes
    // the order also changes the whole-score figures.
    const double seconds = now.PlayedSeconds(0, now.Length());
    if (then) {
      const double earlier = then->PlayedSeconds(0, then->Length());
      out << DurationText(earlier) << " before, " << DurationText(seconds) << " after ("
          << Change(earlier, seconds) << ")\n";
    } else {
      out << DurationText(seconds) << "\n";
    }
  } else {
    // Otherwise both scores are timed from 0 to the end of the after score's timeline.
    line("whole score, " + std::to_string(after.MeasureCount()) + " measures", 0, timeline.End());
  }
}

std::vector<std::string> PassTempoWarnings(const Document& score, const EREGION& region,
                                           const MeasureNumbers& numbers, std::size_t limit) {
  std::vector<std::string> warnings;
  const ScoreTimeline timeline(score);
  const PlayedScore played(score);
  const auto& passes = played.Passes();
  // The first pass through each measure.
  std::vector<std::size_t> firstPass(static_cast<std::size_t>(score.MeasureCount()) + 1, passes.size());
  // Walking backwards lets earlier passes overwrite later ones, so each slot ends up holding the
  // first pass through its measure.
  for (std::size_t j = passes.size(); j-- > 0;) {
    for (int m = passes[j].measures.first; m <= passes[j].measures.last; ++m)
      firstPass[static_cast<std::size_t>(m)] = j;
  }
  std::size_t count = 0;
  for (std::size_t k = 1; k < passes.size(); ++k) {
    const PlayedPass& pass = passes[k].measures;
    // Pass 0 is never compared, and passes entered by a skipped ending are ignored.
    if (pass.entry == PassEntry::kSkippedEnding) continue;
    const int target = pass.first, source = pass.from;
    // The region, with the place just after it where a closing record goes,
    // against the stretch between the jump and where it lands.
    if (region.startMeasure > std::max(target, source) || region.endMeasure + 1 < std::min(target, source)) {
      continue;
    }
    const std::size_t j = firstPass[static_cast<std::size_t>(target)];
    // Skips a pass that is itself the first through its target.
    if (j >= k) continue;
    const std::int64_t start = timeline.MeasureStart(target);
    // Maps the target's score start into pass j's played time by its distance from where that pass
    // starts, then reads the tempo there.
    const std::int32_t first = played.TempoAt(passes[j].at + start - passes[j].from);
    const std::int32_t now = played.TempoAt(passes[k].at);
    // count keeps rising past the limit, so the closing line can report how many warnings were
    // left out.
    if (first != now && ++count <= limit) {
      warnings.push_back(std::string(PassEntryName(pass.entry)) + " at the end of measure " +
                         numbers.Label(source) + " goes " + (target <= source ? "back " : "") +
                         "to measure " + numbers.Label(target) + ", which then starts at " +
                         QuarterTempo(now) + "; its first pass starts at " + QuarterTempo(first));
    }
  }
  if (count > limit) {
    warnings.push_back("... and " + std::to_string(count - limit) +
                       " more passes that start at another tempo");
  }
  return warnings;
}

std::vector<std::string> ShadowedMarkWarnings(const Document& score, const std::vector<TempoPlace>& written,
                                              const MeasureNumbers& numbers) {
  std::vector<std::string> warnings;
  const ScoreTimeline timeline(score);
  const TempoCurve curve(score, timeline);
  for (const PrintedTempoMark& mark : score.Playback().printedTempos) {
    const auto records = score.TempoRecords(static_cast<std::uint16_t>(mark.measure));
    // A mark counts only while its measure still holds a record with the mark's position and
    // tempo.
    const bool kept = std::any_of(records.begin(), records.end(), [&](const EDTTempo& r) {
      return r.position == mark.position && r.realTempo == mark.realTempo;
    });
    const std::int64_t at = timeline.At(mark.measure, mark.position);
    // Written places are matched by timeline moment, not by their measure and position numbers.
    const auto shadow = std::find_if(written.begin(), written.end(), [&](const TempoPlace& w) {
      return timeline.At(w.measure, w.position) == at;
    });
    const std::optional<std::int32_t> plays = curve.At(at);
    // A warning needs a kept mark, a written record at its moment, a defined tempo there, and that
    // tempo differing from the mark's.
    if (!kept || shadow == written.end() || !plays || *plays == mark.realTempo) continue;
    warnings.push_back("the new tempo record at " + Place(numbers, shadow->measure, shadow->position) +
                       " shadows the printed mark \"" + mark.text + "\" of measure " +
                       numbers.Label(mark.measure) + ": playback follows the new record, " +
                       QuarterTempo(*plays) + ", not the mark's " + QuarterTempo(mark.realTempo) +
                       "; to keep the mark in force after the region, run with --after last");
  }
  return warnings;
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
      // The size test short-circuits, so places is counted only for places with two or more
      // records. Past the limit, such places are counted but not listed.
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
