// What a MusicXML file says about the order of play (repeat barlines,
// endings, and the jumps its <sound> elements mark: segno, dalsegno, coda,
// tocoda, dacapo, fine) and which of its tempo records are printed marks.
// Internal to fxhost's MusicXML code.
#ifndef FXHOST_FORMATS_MUSICXML_PLAYBACK_MARKS_H
#define FXHOST_FORMATS_MUSICXML_PLAYBACK_MARKS_H

#include "fxhost/document/playback_order.h"
#include "fxhost/formats/musicxml/source_score.h"

namespace fxhost::musicxml {

// Barlines are read from the first part, whose measures are the score's;
// jumps from every part, each at the measure of the same index.
PlaybackMarks ReadPlaybackMarks(const SourceScore& source);

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_PLAYBACK_MARKS_H
