// The parts of a MusicXML score as a user names them, and each part's
// measures as the writer walks them. Internal to fxhost's MusicXML code.
#ifndef FXHOST_FORMATS_MUSICXML_SCORE_PARTS_H
#define FXHOST_FORMATS_MUSICXML_SCORE_PARTS_H

#include <cstddef>
#include <vector>

#include "fxhost/formats/musicxml/source_score.h"

namespace fxhost::musicxml {

// The measures of the part at index part (0-based, in score order), with the
// divisions in force at each one's start as the reader counted them, and each
// score measure's length. Measures the part lacks (a part shorter than the
// first) are the first part's; missing counts them.
struct PartMeasures {
  std::vector<SourceScore::Measure> measures;
  std::size_t missing = 0;
};
PartMeasures MeasuresOfPart(const SourceScore& source, std::size_t part);

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_SCORE_PARTS_H
