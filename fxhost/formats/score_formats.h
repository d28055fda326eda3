// The score files fxhost opens and writes, one row of a table per format:
// its own JSON score files and MusicXML (plain .musicxml or .xml, compressed
// .mxl). Opening tells them apart by content, whatever the file's name;
// writing goes by the name the output is given. A new format is a folder
// beside json/ and musicxml/ with its reader and writer, and a row here.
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
#include "fxhost/formats/tempo_notation.h"

namespace fxhost {

// A part of a score as its file names it, and whether any of its staves is
// printed.
struct ScorePart {
  std::string id;
  std::string name;
  bool shown = true;
};

// What a format keeps of the file a score was read from, so that it can
// write that file back with the score's changes. Only the format that made
// it looks inside; everyone else passes it along.
class FXHOST_API ScoreSource {
 public:
  ScoreSource() = default;
  ScoreSource(const ScoreSource&) = delete;
  ScoreSource& operator=(const ScoreSource&) = delete;
  virtual ~ScoreSource();
  // The file's parts in score order; none for a format without parts.
  virtual std::vector<ScorePart> Parts() const;
};

// How a score is written beyond what its document holds.
struct ScoreWriteChoices {
  // The part (0-based, in score order) that receives new tempo records, for
  // a format with parts.
  std::size_t tempoPart = 0;
  // How the records a run wrote are notated, where the format prints marks.
  TempoNotation notation;
};

struct ScoreFormat;

struct FXHOST_API LoadedScore {
  LoadedScore();
  LoadedScore(LoadedScore&&) noexcept;
  LoadedScore& operator=(LoadedScore&&) noexcept;
  ~LoadedScore();

  std::unique_ptr<Document> document;
  // The format that read the file.
  const ScoreFormat* format = nullptr;
  // What writing the file back needs; null when the format keeps nothing.
  std::shared_ptr<const ScoreSource> source;
  // The printed number of each measure; empty when they are the indexes.
  std::vector<std::string> measureNumbers;
  // The beat of each measure's time signature in EDU; empty, or 0 for a
  // measure, when only its length is known.
  std::vector<std::int32_t> beatLengths;
  // What was odd but did not stop the reading, one line each.
  std::vector<std::string> warnings;
};

using ScoreWarnings = std::vector<std::string>;

struct ScoreFormat {
  std::string name;                     // "compressed MusicXML"
  std::string family;                   // what a score read in it is called: "MusicXML"
  std::string holds;                    // what a file written in it holds, for --out's help
  std::vector<std::string> extensions;  // lower case, without the dot
  // Whether a file in it keeps the whole document (the host's other
  // records, entries, layout), not only the measures and the tempo.
  bool wholeDocument = false;
  // Whether bytes are in this format. Null for the one format that reads
  // whatever no other claims.
  bool (*claims)(std::string_view bytes);
  // name is what messages call the bytes (the path).
  Result<LoadedScore> (*read)(std::string_view bytes, const std::string& name);
  // source is what the score was read from, or null; the result holds the
  // writer's warnings.
  Result<ScoreWarnings> (*write)(const ScoreSource* source, const Document& document, const std::string& path,
                                 const ScoreWriteChoices& choices);
};

// Every format, in the order help texts list them.
FXHOST_API const std::vector<ScoreFormat>& ScoreFormats();

// The format that reads these bytes: the first that claims them, else the
// one that claims none.
FXHOST_API const ScoreFormat& FormatOfContent(std::string_view bytes);

FXHOST_API Result<LoadedScore> LoadScoreFile(const std::string& path);
// Score bytes in any format; name is what messages call them.
FXHOST_API Result<LoadedScore> LoadScoreBytes(std::string_view bytes, const std::string& name);

// The format a file of this name is written in, by its extension.
FXHOST_API Result<const ScoreFormat*> OutputFormatOf(const std::string& path);

// Writes the document to path in the format its name asks for. MusicXML is
// the file the score was read from with the document's tempo records in
// place of its own, so it can be written only for a score read from
// MusicXML. The result holds the writer's warnings.
FXHOST_API Result<ScoreWarnings> WriteScore(const ScoreSource* source, const Document& document,
                                            const std::string& path, const ScoreWriteChoices& choices = {});

// For help texts: the formats a score may be opened from, "a JSON score file
// or MusicXML (.musicxml, .xml, .mxl)", and those an output may be written
// in, ".json (the score document), .musicxml or .xml (MusicXML), ...".
FXHOST_API std::string OpenableFormatsText();
FXHOST_API std::string WritableFormatsText();

}  // namespace fxhost

#endif  // FXHOST_FORMATS_SCORE_FORMATS_H
