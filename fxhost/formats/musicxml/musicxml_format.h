// MusicXML, plain and compressed, as rows of the format table.
#ifndef FXHOST_FORMATS_MUSICXML_MUSICXML_FORMAT_H
#define FXHOST_FORMATS_MUSICXML_MUSICXML_FORMAT_H

#include <string>
#include <string_view>

#include "fxhost/formats/score_formats.h"

namespace fxhost::musicxml_format {

// Plain or compressed: the reader tells them apart itself.
Result<LoadedScore> Read(std::string_view bytes, const std::string& name);
// The file the score was read from with the document's tempo; refused for a
// score not read from MusicXML.
Result<ScoreWarnings> WritePlain(const ScoreSource* source, const Document& document, const std::string& path,
                                 const TempoNotation& notation);
Result<ScoreWarnings> WriteCompressed(const ScoreSource* source, const Document& document,
                                      const std::string& path, const TempoNotation& notation);

}  // namespace fxhost::musicxml_format

#endif  // FXHOST_FORMATS_MUSICXML_MUSICXML_FORMAT_H
