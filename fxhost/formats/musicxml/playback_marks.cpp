/*
 * Collects each measure's playback marks into a PlaybackMarks sized to the first part's measures,
 * in three passes: repeat barlines and endings from the first part's measure nodes, then segno and
 * coda targets and jumps from the <sound> elements of every part, then one printed tempo text per
 * tempo record. ReadMeasureSounds keeps a running time cursor so that a target at a measure's end
 * can go to the next measure. The divisions it reads carry from measure to measure within one part
 * and start unknown again for each part. A TimeOverflow while summing durations ends the jump pass
 * but keeps what it read, and the tempo pass still runs.
 */
#include "fxhost/formats/musicxml/playback_marks.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace fxhost::musicxml {

namespace {

// Exact, case-sensitive comparison; pugixml gives an empty node the empty name, so it matches no
// real element name.
bool Named(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

// "1, 2" or "1 2" or "1,2": the passes an ending plays on.
std::vector<int> EndingNumbers(std::string_view text) {
  std::vector<int> numbers;
  // -1 means no digit has been seen for the current number.
  int value = -1;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The position one past the end reads as a comma, so a number that ends the text is still
    // pushed: "1, 2" gives 1 at the comma and 2 at the added one.
    const char c = i < text.size() ? text[i] : ',';
    if (c >= '0' && c <= '9') {
      // Clamped to 1000 so that a long digit run cannot overflow: "99999" gives 1000.
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 1000);
    } else if (value >= 0) {
      // Any non-digit ends a number, so "1-2" also gives {1, 2}; runs of separators push nothing,
      // and text without digits gives an empty list.
      numbers.push_back(value);
      value = -1;
    }
  }
  return numbers;
}

void AddName(std::vector<std::string>& names, const std::string& name) {
  // Keeps each name once, in the order first seen.
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void ReadBarline(const pugi::xml_node& barline, MeasurePlayback& marks) {
  // Only the first <repeat> and the first <ending> of a barline are read.
  if (const pugi::xml_node repeat = barline.child("repeat")) {
    const std::string_view direction = repeat.attribute("direction").value();
    if (direction == "forward") marks.repeatForward = true;
    if (direction == "backward") {
      const auto times = ParseDecimal(repeat.attribute("times").value());
      // A backward repeat plays twice unless times is a whole number of at least 1: times="3"
      // gives 3, while "0", "2.5" or no attribute gives 2, and values above kMaxRepeatTimes are
      // clamped to it.
      marks.repeatTimes = 2;
      if (times && times->IsInteger() && times->numerator() >= 1) {
        marks.repeatTimes = static_cast<int>(std::min<std::int64_t>(times->numerator(), kMaxRepeatTimes));
      }
    }
  }
  if (const pugi::xml_node ending = barline.child("ending")) {
    const std::string_view type = ending.attribute("type").value();
    if (type == "start") {
      // A start replaces the pass list, while stop and discontinue only flag the ending's end.
      marks.ending = EndingNumbers(ending.attribute("number").value());
    } else if (type == "stop" || type == "discontinue") {
      marks.endingEnds = true;
    }
  }
}

// The jumps and targets of a <sound>. A segno or coda at the very end of a
// measure marks the start of the next.
void ReadSound(const pugi::xml_node& sound, MeasurePlayback& here, MeasurePlayback* next) {
  // Only the targets move to the next measure; the jumps stay in the measure where the sound is.
  MeasurePlayback& target = next != nullptr ? *next : here;
  if (const pugi::xml_attribute a = sound.attribute("segno")) AddName(target.segnos, a.value());
  if (const pugi::xml_attribute a = sound.attribute("coda")) AddName(target.codas, a.value());
  if (const pugi::xml_attribute a = sound.attribute("dalsegno")) here.dalSegno = a.value();
  if (const pugi::xml_attribute a = sound.attribute("tocoda")) here.toCoda = a.value();
  // dacapo counts only as "yes", whereas fine counts whenever the attribute is present, whatever
  // its value.
  if (std::string_view(sound.attribute("dacapo").value()) == "yes") here.daCapo = true;
  if (sound.attribute("fine")) here.fine = true;
}

// Walks one measure of a part for its sounds, keeping the time so that a
// target at the measure's end goes to the next measure.
void ReadMeasureSounds(const pugi::xml_node& measure, std::optional<Fraction>& divisions,
                       std::int32_t duration, MeasurePlayback& here, MeasurePlayback* next) {
  // Time in quarters from the measure's start.
  Fraction cursor;
  auto step = [&](const pugi::xml_node& holder) {
    const auto value = ParseDecimal(holder.child("duration").child_value());
    // A duration in divisions divided by the divisions gives quarters; without known divisions or
    // a readable duration, a step adds nothing.
    return value && divisions ? *value / *divisions : Fraction();
  };
  for (pugi::xml_node child = measure.first_child(); child; child = child.next_sibling()) {
    if (Named(child, "attributes")) {
      // Only positive divisions replace the current ones, and through the reference they carry
      // into the part's later measures.
      if (const auto value = ParseDecimal(child.child("divisions").child_value());
          value && *value > Fraction()) {
        divisions = *value;
      }
    } else if (Named(child, "note")) {
      // Grace notes take no time, and chord notes start with the note before them.
      if (!child.child("grace") && !child.child("chord")) cursor = cursor + step(child);
    } else if (Named(child, "backup")) {
      // A backup past the measure's start stops at zero.
      cursor = std::max(Fraction(), cursor - step(child));
    } else if (Named(child, "forward")) {
      cursor = cursor + step(child);
    } else if (Named(child, "direction") || Named(child, "sound")) {
      const pugi::xml_node sound = Named(child, "sound") ? child : child.child("sound");
      if (!sound) continue;
      // Compared in EDU against the first part's measure length; a measure of zero length never
      // counts as ended.
      const bool atEnd = duration > 0 && QuartersToEdu(cursor) >= duration;
      // For the last measure next is null, so its end targets stay in it.
      ReadSound(sound, here, atEnd ? next : nullptr);
    }
  }
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // Empty or all-blank text gives an empty string.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// What a printed tempo direction shows: its words and its metronome mark.
std::string PrintedText(const pugi::xml_node& direction) {
  std::string words, metronome;
  for (pugi::xml_node type : direction.children("direction-type")) {
    for (pugi::xml_node child : type.children()) {
      // Hidden children are skipped, such as the print-object="no" metronome marks written for
      // tempo steps.
      if (std::string_view(child.attribute("print-object").value()) == "no") continue;
      if (Named(child, "words")) {
        const std::string text = Trimmed(child.child_value());
        if (!text.empty()) words += (words.empty() ? "" : " ") + text;
      } else if (Named(child, "metronome") && metronome.empty() && child.child("per-minute")) {
        metronome = Trimmed(child.child("beat-unit").child_value());
        // Dots are the beat-unit-dot siblings right after the first beat-unit: a dotted quarter at
        // 60 gives "quarter. = 60".
        for (pugi::xml_node dot = child.child("beat-unit").next_sibling(); dot && Named(dot, "beat-unit-dot");
             dot = dot.next_sibling()) {
          metronome += ".";
        }
        metronome += " = " + Trimmed(child.child("per-minute").child_value());
      }
    }
  }
  // If either part is empty the other alone is returned (both empty gives empty); with both,
  // "Allegro" and "quarter = 120" give "Allegro, quarter = 120".
  if (words.empty() || metronome.empty()) return words + metronome;
  return words + ", " + metronome;
}

}  // namespace

PlaybackMarks ReadPlaybackMarks(const SourceScore& source) {
  PlaybackMarks marks;
  const std::size_t count = source.measures.size();
  // Every pass indexes measures by their position in the first part.
  marks.measures.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (pugi::xml_node barline : source.measures[i].node.children("barline"))
      ReadBarline(barline, marks.measures[i]);
  }
  try {
    for (pugi::xml_node part : source.tree.document_element().children("part")) {
      std::optional<Fraction> divisions;
      std::size_t i = 0;
      for (pugi::xml_node measure : part.children("measure")) {
        // Measures past the first part's count are ignored.
        if (i >= count) break;
        ReadMeasureSounds(measure, divisions, source.measures[i].duration, marks.measures[i],
                          i + 1 < count ? &marks.measures[i + 1] : nullptr);
        ++i;
      }
    }
  } catch (const TimeOverflow&) {
    // The import has summed these durations already; what it could not sum it refused.
  }
  for (const SourceScore::Record& record : source.records) {
    for (const SourceScore::Mark& mark : record.marks) {
      const pugi::xml_node direction =
          Named(mark.element, "direction") ? mark.element : mark.element.parent();
      if (!Named(direction, "direction")) continue;
      std::string text = PrintedText(direction);
      if (text.empty()) continue;
      marks.printedTempos.push_back(
          PrintedTempoMark{record.measure, record.position, record.realTempo, std::move(text)});
      // Only the first mark of a record with printed text gives an entry.
      break;
    }
  }
  return marks;
}

}  // namespace fxhost::musicxml
