// Which of the formats fxhost reads a file holds, told by its content alone:
// a zip archive (compressed MusicXML), XML whose root element is a MusicXML
// score (after a prolog of any length, in UTF-8 or UTF-16), or else a JSON
// score file. What is none of these, or is damaged at its start, is refused
// with the real fault: a file of another program (with what to do instead),
// text before the root element, mixed or unsupported encodings, a lone
// surrogate, a .mxl that is no zip archive.
#ifndef FXHOST_FORMATS_MUSICXML_CONTENT_PROBE_H
#define FXHOST_FORMATS_MUSICXML_CONTENT_PROBE_H

#include <string_view>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"

namespace fxhost::musicxml {

enum class ScoreContent { kJson, kMusicXml, kCompressedMusicXml };

// name is the file's path, for its extension only (a refusal can then say
// what a .mxl or a .musx should have been); the content decides. A refusal is
// one line without the name: "line N: what is wrong" or "what is wrong".
FXHOST_API Result<ScoreContent> ProbeScoreContent(std::string_view bytes, std::string_view name);

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_CONTENT_PROBE_H
