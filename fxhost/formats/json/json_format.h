// fxhost's JSON score files as a row of the format table.
#ifndef FXHOST_FORMATS_JSON_JSON_FORMAT_H
#define FXHOST_FORMATS_JSON_JSON_FORMAT_H

#include <string>
#include <string_view>

#include "fxhost/formats/score_formats.h"

namespace fxhost::json_format {

// Reads whatever no other format claims, but refuses UTF-16 text, which a
// JSON score file never is.
Result<LoadedScore> Read(std::string_view bytes, const std::string& name);
// The document as a score file; a JSON score keeps nothing of its source
// and prints no marks.
Result<ScoreWarnings> Write(const ScoreSource* source, const Document& document, const std::string& path,
                            const TempoNotation& notation);

}  // namespace fxhost::json_format

#endif  // FXHOST_FORMATS_JSON_JSON_FORMAT_H
