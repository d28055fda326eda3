// The score files fxhost opens and writes: its own JSON score files and
// MusicXML (plain .musicxml or .xml, compressed .mxl). Opening tells them
// apart by content, whatever the file's name; writing goes by the name the
// output is given.
#ifndef FXHOST_FORMATS_SCORE_FORMATS_H
#define FXHOST_FORMATS_SCORE_FORMATS_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"
#include "fxhost/document/score_document.h"
#include "fxhost/formats/musicxml/musicxml_score.h"

namespace fxhost {

struct FXHOST_API LoadedScore {
  LoadedScore();
  LoadedScore(LoadedScore&&) noexcept;
  LoadedScore& operator=(LoadedScore&&) noexcept;
  ~LoadedScore();

  std::unique_ptr<Document> document;
  // For a MusicXML file: what writing it back needs. Null for a JSON score.
  std::shared_ptr<const musicxml::SourceScore> musicxml;
  // The printed number of each measure; empty when they are the indexes.
  std::vector<std::string> measureNumbers;
  // The beat of each measure's time signature in EDU; empty, or 0 for a
  // measure, when only its length is known.
  std::vector<std::int32_t> beatLengths;
  // What was odd but did not stop the reading, one line each.
  std::vector<std::string> warnings;
};

FXHOST_API Result<LoadedScore> LoadScoreFile(const std::string& path);
// Score bytes in either format; name is what messages call them.
FXHOST_API Result<LoadedScore> LoadScoreBytes(std::string_view bytes, const std::string& name);

enum class ScoreFormat { kJson, kMusicXml, kCompressedMusicXml };
// By the name's extension: .json; .musicxml or .xml; .mxl.
FXHOST_API Result<ScoreFormat> OutputFormatOf(const std::string& path);

// Writes the document to path in the format its name asks for. MusicXML is
// the file the score was read from with the document's tempo records in
// place of its own, so it can be written only for a score read from
// MusicXML. The result holds the writer's warnings.
// source is the MusicXML the score was read from, or null.
FXHOST_API Result<std::vector<std::string>> WriteScore(const musicxml::SourceScore* source,
                                                       const Document& document, const std::string& path);

}  // namespace fxhost

#endif  // FXHOST_FORMATS_SCORE_FORMATS_H
