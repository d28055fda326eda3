// MusicXML scores in fxhost: reading one into the host's score document, and
// writing it back with nothing changed but its tempo.
//
// Reading (partwise MusicXML, plain or compressed .mxl, UTF-8 or UTF-16):
// - One measure per <measure> of the first part, in order. A measure's length
//   is what its content spans: the furthest point that the walk over
//   <note> (chord notes and grace notes take no time), <backup> and
//   <forward> reaches in any part, so a pickup, an implicit measure or an
//   overfull measure is as long as its notes. A measure with no timed content
//   lasts as its time signature says.
// - Every <sound tempo> (in a <direction> or directly in the measure), and every
//   <metronome> mark with a beat unit and a count that no sound tempo of its
//   direction overrides, becomes a tempo record at its place (base 1000).
//   Marks of several parts at one place with one value make one record. A
//   mark at the very end of a measure belongs to the start of the next.
// - The printed measure numbers (the first part's number attributes) are kept.
// - As engravers read them: a duration before any <divisions> counts one
//   division a quarter (with a warning); a tuplet note whose <duration> is
//   its exact length (from its type, dots and <time-modification>) rounded
//   to whole divisions counts its exact length.
// - Refused, with the line: what is not well-formed XML (a second root
//   element, text after the root, an attribute given twice), more than
//   kMaxDivisions divisions a quarter, and more markup than a score of the
//   largest size holds (counted before the tree is built). Warnings are
//   bounded: repeats fold into one line with a count, names are quoted
//   short and escaped.
//
// Writing: the file as it was read, byte for byte, except that
// - a record that is gone loses its tempo attribute; where the mark is a
//   <metronome> (which programs play when no sound tempo says otherwise), its
//   direction gets the tempo in force there instead, so the marking stays
//   and plays as its surroundings now do;
// - each new record becomes a <direction> at its place in the part asked for
//   (the first part unless told otherwise) whose <sound tempo> plays it and
//   whose metronome mark is not printed, unless the notation prints it
//   (tempo_directions.h): before the first element at that point of time
//   (after the file's marks there that play before it), or, where no element
//   starts there, after <forward> or <backup> at the measure's end (never
//   <offset>, which several programs ignore). A record at the end of a measure
//   goes to the start of the next, one after the score's end to the end of the
//   last measure;
// - what fxhost wrote before (known by its directions' ids) comes out, with
//   what was written to place it; the directions of records still there are
//   written again, so that removing a run's records gives back the file as
//   it was before the run.
#ifndef FXHOST_FORMATS_MUSICXML_MUSICXML_SCORE_H
#define FXHOST_FORMATS_MUSICXML_MUSICXML_SCORE_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"
#include "fxhost/document/score_document.h"
#include "fxhost/formats/tempo_notation.h"

namespace fxhost::musicxml {

// Everything of the read file that writing it back needs: its bytes, its
// tree, and where each tempo record came from. Opaque.
class SourceScore;

struct FXHOST_API ImportedScore {
  ImportedScore();
  ImportedScore(ImportedScore&&) noexcept;
  ImportedScore& operator=(ImportedScore&&) noexcept;
  ~ImportedScore();

  std::unique_ptr<Document> document;
  std::shared_ptr<const SourceScore> source;
  // The printed number of each measure (index 0 is measure 1); empty where the
  // file gives none.
  std::vector<std::string> measureNumbers;
  // The beat of each measure's time signature in EDU (1024 for x/4, 512 for
  // x/8); 0 where the file gives none.
  std::vector<std::int32_t> beatLengths;
  // Oddities that did not stop the reading, one line each, with their place.
  std::vector<std::string> warnings;
};

// Whether bytes look like MusicXML (a zip archive, or XML whose first
// element is a score) rather than a JSON score file.
FXHOST_API bool LooksLikeMusicXml(std::string_view bytes);

// Reads MusicXML from bytes; name is what messages call it (the path).
// A refusal is one line: "<name>: <place>: <what is wrong>".
FXHOST_API Result<ImportedScore> ImportMusicXml(std::string_view bytes, const std::string& name);
FXHOST_API Result<ImportedScore> ReadMusicXmlFile(const std::string& path);

// A part of the score as a user names it: its id, its <part-name> (runs of
// blanks as one space), and whether any of its staves is printed.
struct FXHOST_API PartName {
  std::string id;
  std::string name;
  bool shown = true;
};
// The parts in score order, the order of their <part> elements.
FXHOST_API std::vector<PartName> ListParts(const SourceScore& source);

struct FXHOST_API ExportedScore {
  std::string bytes;
  std::vector<std::string> warnings;
};

// The source file with the document's tempo records in place of those read.
// compressed: a .mxl archive; otherwise the plain root file. part: the part
// (0-based, in score order) that new records are written into; where it has
// fewer measures than the first part, the first part takes those past its end.
FXHOST_API Result<ExportedScore> ExportMusicXml(const SourceScore& source, const Document& document,
                                                bool compressed, std::size_t part = 0,
                                                const TempoNotation& notation = {});

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_MUSICXML_SCORE_H
