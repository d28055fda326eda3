// The directions fxhost writes for tempo records, and how it knows them again
// in a file it reads back. Each record is a <direction> whose <sound tempo>
// plays it and whose metronome mark is hidden (print-object="no"), unless the
// record is the one of a run that an engraver marks: the region's start takes
// "accel." or "rit.", the record where the new tempo holds a printed
// metronome mark. Every such direction carries an id of fxhost's own, which
// also counts the elements written only to place it (<attributes> with
// <divisions>, <backup>, <forward>) just before and just after it, so that
// removing its record takes all of them out again. Internal to fxhost's
// MusicXML code.
#ifndef FXHOST_FORMATS_MUSICXML_TEMPO_DIRECTIONS_H
#define FXHOST_FORMATS_MUSICXML_TEMPO_DIRECTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fxhost/base/export.h"
#include "fxhost/formats/tempo_notation.h"

namespace fxhost::musicxml {

// What a direction's id says: its number, unique in the file, how many
// elements before and after it were written to place it, and whether the
// measure it went into was written empty (<measure .../>) before it.
struct WrittenId {
  int number = 0;
  int before = 0;
  int after = 0;
  bool opened = false;
};

FXHOST_API std::optional<WrittenId> ParseWrittenId(std::string_view id);
FXHOST_API std::string WrittenIdText(const WrittenId& id);

// A direction's text around its id's value: head + id + tail.
struct DirectionText {
  std::string head;
  std::string tail;
};

enum class TempoRole { kStep, kOpening, kClosing };

// The role a record of a run has under the notation (kStep for one that is
// not the run's, or when nothing is printed).
TempoRole RoleOf(const TempoNotation& notation, const TempoNotation::Record& record);

// Whether a record of the document at this place is one of the run's.
bool InRun(const TempoNotation& notation, int measure, std::int32_t position);

// The direction for a record of realTempo in that role.
DirectionText TempoDirection(TempoRole role, std::int32_t realTempo, const TempoNotation& notation);

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_TEMPO_DIRECTIONS_H
