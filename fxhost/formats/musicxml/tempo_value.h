// MusicXML's tempo (quarter notes per minute, a decimal) and the host's real
// tempo (EDU per millisecond times 65536, base 1000).
//
// Reading follows the plug-in's own conversion of a count of beats: real =
// floor(floor(qpm * 1024 * 4096 / 60) * 16 / 1000), so that a file's
// tempo="60" is the 67108 the plug-in writes for a quarter at 60. Writing
// gives the shortest decimal (at most four places, which always suffice: one
// real tempo spans about 0.0009 quarters per minute) that reads back as the
// same real tempo.
#ifndef FXHOST_FORMATS_MUSICXML_TEMPO_VALUE_H
#define FXHOST_FORMATS_MUSICXML_TEMPO_VALUE_H

#include <cstdint>
#include <string>

#include "fxhost/base/export.h"
#include "fxhost/document/real_tempo.h"
#include "fxhost/formats/musicxml/musical_time.h"

namespace fxhost::musicxml {

// Real tempo for a positive number of quarters per minute; values past the
// 32-bit range come back as they are, for the caller to refuse.
FXHOST_API std::int64_t RealTempoFromQuartersPerMinute(const Fraction& quartersPerMinute);

// The decimal text of quarters per minute that reads back as realTempo (> 0).
FXHOST_API std::string QuartersPerMinuteText(std::int32_t realTempo);

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_TEMPO_VALUE_H
