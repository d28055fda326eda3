// What the importer keeps of a MusicXML file for writing it back: the text
// as read, the tree parsed in place over a copy of it (so that every element
// and attribute value knows its byte offset in the text), the first part's
// measures and where each imported tempo record came from. Internal to
// fxhost's MusicXML code.
#ifndef FXHOST_FORMATS_MUSICXML_SOURCE_SCORE_H
#define FXHOST_FORMATS_MUSICXML_SOURCE_SCORE_H

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "fxhost/formats/musicxml/musical_time.h"
#include "fxhost/formats/musicxml/text_encoding.h"

namespace fxhost::musicxml {

class SourceScore {
 public:
  std::string name;  // for messages

  // How the file was stored: the archive's bytes and the root file's entry
  // for .mxl, and the root text's encoding.
  bool compressed = false;
  std::string archive;
  std::string rootName;
  TextEncoding encoding;

  std::string text;    // the root file as UTF-8, exactly as read
  std::string parsed;  // a copy that the tree was parsed in place over
  pugi::xml_document tree;

  struct Measure {
    pugi::xml_node node;                // the first part's <measure>
    std::optional<Fraction> divisions;  // in force at its start
    std::int32_t duration = 0;          // EDU
  };
  std::vector<Measure> measures;

  // An element that gave a tempo record: a <sound> with a tempo attribute, or
  // a <direction> whose <metronome> gives it.
  struct Mark {
    pugi::xml_node element;
    // Whether a <metronome> of the mark's direction would play if the tempo
    // attribute were taken away.
    bool metronomePlays = false;
  };
  struct Record {
    int measure = 0;  // 1-based; one past the last for the end of the score
    std::int32_t position = 0;
    std::int32_t realTempo = 0;
    std::vector<Mark> marks;
  };
  std::vector<Record> records;  // by measure, then in document order

  // Byte offset in text of an element's '<', or of an attribute's value.
  std::size_t ElementOffset(const pugi::xml_node& node) const;
  std::size_t ValueOffset(const pugi::xml_attribute& attribute) const;
  // "line N" of a byte offset, found in the table of where lines start.
  std::string Line(std::size_t offset) const;
  // Fills that table; Line counts from the start of the text until then.
  void IndexLines();

 private:
  std::vector<std::size_t> line_starts_;
};

// A note's length in quarters, given its <duration> in quarters: where a
// tuplet note's duration is the rounding to whole divisions of the exact
// length its type, dots and <time-modification> give (a triplet sixteenth
// in 49 divisions a quarter is 16 1/3, written 16), the exact length, as
// engravers play it; else the duration as written. Shared by the reader and
// the writer so that both count a measure alike.
Fraction NoteQuarters(const pugi::xml_node& note, const Fraction& written, const Fraction& divisions);

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_SOURCE_SCORE_H
