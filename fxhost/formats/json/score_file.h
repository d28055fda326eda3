// Score files: the document that the simulated host serves, as JSON.
//
//   {"measures": [4096, "3/4", ...],
//    "tempo": [{"measure": 1, "position": 0, "tempo": 67108, "base": 1000}, ...]}
//
// "measures" (required) lists the measures from measure 1 on, each a duration
// in EDU or a time signature "N/D" (a quarter is 1024 EDU, so N/D is
// N * 4096 / D EDU; D is a power of two up to 64). "tempo" (optional) lists
// tempo records in measure order and, within a measure, in index order;
// "base" may be left out and is then 1000. A record may belong to a measure
// beyond the score's last one. "screens" (optional) lists the screens the host
// shows the score on, [{"x": 0, "y": 0, "width": 1440, "height": 900}, ...]
// (bottom-left corners, y upward), and "menuBar" (optional) the menu bar's
// height in points. "layout" (optional) is the score's layout of staves,
// staff systems and pages (fxhost/formats/json/layout_section.h); a score without it has the
// default layout, and is written without it while nothing changes that
// layout. "records" (optional) lists the host's other data records by tag,
// owner and index (fxhost/formats/json/record_section.h), "entries" (optional) the notes
// and rests of each staff slot's measures (fxhost/formats/json/entry_section.h). Unknown
// keys are refused, so that a misspelt key cannot go unnoticed.
//
// A file that does not follow this is refused as a whole with a message
// "<file>: <place>: <what is wrong>", the place being a JSON pointer
// ("/tempo/3/measure") or, for broken JSON, a line and column.
#ifndef FXHOST_FORMATS_JSON_SCORE_FILE_H
#define FXHOST_FORMATS_JSON_SCORE_FILE_H

#include <string>
#include <string_view>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"
#include "fxhost/document/score_document.h"

namespace fxhost {

// Reads a score file, under the cap of every score file, and checks it.
FXHOST_API Result<Document> ReadScoreFile(const std::string& path);
// Checks score text; name is what messages call it (normally the file's path).
FXHOST_API Result<Document> ParseScore(std::string_view text, const std::string& name);

// The document as score file text (measures as EDU), which ParseScore reads back.
FXHOST_API std::string ScoreToJson(const Document& document);
// Writes ScoreToJson to path through a temporary file beside it, so that a
// failed write leaves any earlier file whole.
FXHOST_API Status WriteScoreFile(const Document& document, const std::string& path);

}  // namespace fxhost

#endif  // FXHOST_FORMATS_JSON_SCORE_FILE_H
