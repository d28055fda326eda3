// Small MusicXML scores for tests, built from measure bodies, and the tempo
// records of a document as plain rows.
#ifndef TESTS_FXHOST_MUSICXML_FIXTURES_H
#define TESTS_FXHOST_MUSICXML_FIXTURES_H

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fxhost/document/score_document.h"

namespace musicxml_fixtures {

// Prints up to 15 significant digits with no trailing zeros, so 16 gives "16" and 2.5 gives "2.5";
// 40 bytes also holds exponent forms.
inline std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// <attributes> with divisions and, when beats is not empty, a time signature.
inline std::string Attributes(double divisions, const std::string& beats, const std::string& beatType) {
  // Divisions are always written, even 0 or negative; beatType is used only when beats is given.
  std::string text = "\n      <attributes>\n        <divisions>" + Number(divisions) + "</divisions>";
  if (!beats.empty())
    text += "\n        <time><beats>" + beats + "</beats><beat-type>" + beatType + "</beat-type></time>";
  return text + "\n      </attributes>";
}

// Extra goes straight after the start tag, so a <chord/> comes before the pitch; every note is a
// C4 of the given duration.
inline std::string Note(double duration, const std::string& extra = "") {
  return "\n      <note>" + extra +
         "\n        <pitch><step>C</step><octave>4</octave></pitch>\n        <duration>" + Number(duration) +
         "</duration>\n      </note>";
}
// Has no <duration>, so it adds no time to the measure.
inline std::string Grace() {
  return "\n      <note><grace/><pitch><step>D</step><octave>4</octave></pitch></note>";
}
inline std::string Backup(double d) {
  return "\n      <backup><duration>" + Number(d) + "</duration></backup>";
}
inline std::string Forward(double d) {
  return "\n      <forward><duration>" + Number(d) + "</duration></forward>";
}

// The tempo is pasted in unchecked, so tests can pass decimals or text that is no number.
inline std::string SoundDirection(const std::string& tempo) {
  return "\n      <direction><direction-type><words>T</words></direction-type><sound tempo=\"" + tempo +
         "\"/></direction>";
}

// A metronome mark of a unit with dots and a count, with a sound tempo when given.
inline std::string Metronome(const std::string& unit, int dots, const std::string& perMinute,
                             const std::string& soundTempo = "") {
  std::string text = "\n      <direction>\n        <direction-type>\n          <metronome><beat-unit>" +
                     unit + "</beat-unit>";
  // A dots count of zero or less writes no dot.
  for (int i = 0; i < dots; ++i) text += "<beat-unit-dot/>";
  text += "<per-minute>" + perMinute + "</per-minute></metronome>\n        </direction-type>";
  if (!soundTempo.empty()) text += "\n        <sound tempo=\"" + soundTempo + "\"/>";
  return text + "\n      </direction>";
}

// A partwise score: parts of measure bodies, numbered 1, 2, ... unless numbers are given.
inline std::string Partwise(const std::vector<std::vector<std::string>>& parts,
                            const std::vector<std::string>& numbers = {}) {
  // Parts get ids P1, P2, ... by position, first in the part list and then in the same order as
  // parts.
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\">\n  <part-list>";
  for (std::size_t p = 0; p < parts.size(); ++p) {
    text += "<score-part id=\"P" + std::to_string(p + 1) + "\"><part-name>P</part-name></score-part>";
  }
  text += "</part-list>";
  for (std::size_t p = 0; p < parts.size(); ++p) {
    text += "\n  <part id=\"P" + std::to_string(p + 1) + "\">";
    for (std::size_t m = 0; m < parts[p].size(); ++m) {
      // Every part uses the same numbers; a measure past the end of numbers gets its 1-based
      // index.
      const std::string number = m < numbers.size() ? numbers[m] : std::to_string(m + 1);
      text += "\n    <measure number=\"" + number + "\">" + parts[p][m] + "\n    </measure>";
    }
    text += "\n  </part>";
  }
  return text + "\n</score-partwise>\n";
}

// One tempo record: owner measure, position in that measure and real tempo. The defaulted == lets
// gtest compare vectors of rows.
struct Record {
  int measure;
  std::int32_t position, tempo;
  bool operator==(const Record&) const = default;
};
// gtest finds this by argument lookup and prints failing rows as {measure, position, tempo}.
inline void PrintTo(const Record& r, std::ostream* out) {
  *out << "{" << r.measure << ", " << r.position << ", " << r.tempo << "}";
}

// Rows follow TempoOwners' order, then each owner's record order.
inline std::vector<Record> Records(const fxhost::Document& document) {
  std::vector<Record> records;
  for (std::uint16_t owner : document.TempoOwners()) {
    for (const EDTTempo& r : document.TempoRecords(owner))
      records.push_back({owner, r.position, r.realTempo});
  }
  return records;
}

}  // namespace musicxml_fixtures

#endif  // TESTS_FXHOST_MUSICXML_FIXTURES_H
