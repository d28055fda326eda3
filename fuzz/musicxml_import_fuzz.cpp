// The MusicXML importer, plain and compressed (.mxl), and the writer behind
// it. A score it reads, written back with its tempo unchanged, must be the
// file it read (for plain UTF-8 XML: byte for byte) and must read back to
// the same document; written with its tempo changed, it must still read, with
// the same measures.
//
// The first input byte picks the input's form:
//   bit 0 set    the remaining bytes as the file (with musicxml_import.dict;
//                zip archives in the seed corpus)
//   bit 0 clear  a partwise score built from the remaining bytes: parts of
//                measures holding attributes (divisions, time signatures),
//                notes, chords, grace notes, backups, forwards, directions
//                with sound tempos and metronome marks, with now and then a
//                value that is out of range or no number
//   bit 1 set    (built scores) packed as an .mxl archive
//   bit 2 set    (built scores) in UTF-16: little-endian with a byte order
//                mark, or as bits 3 and 4 say: big-endian (bit 3), without
//                the mark (bit 4)
// Built scores begin with a prolog of the forms files have (declaration,
// comments, processing instructions, a DOCTYPE with an internal subset) and
// hold comments, CDATA sections and attribute values with markup in them,
// which the reader and the writer must not take for elements.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fxhost/document/score_document.h"
#include "fxhost/formats/json/score_file.h"
#include "fxhost/formats/musicxml/musicxml_score.h"
#include "fxhost/formats/musicxml/mxl_archive.h"

namespace {

using fuzz::FuzzInput;

std::string Value(FuzzInput& in) {
  return in.OneOf<std::string>(
      {"1",   "2",          "4",          "3",         "480",   "0",     "-1",         "0.5",
       "1.5", "1e3",        "x",          "",          "1/2",   "10080", "2147483647", "99999999999999999999",
       " 2 ", "1000000000", "4294967296", "0.0000001", "1e-300"});
}

std::string Duration(FuzzInput& in) { return in.Bool() ? std::to_string(in.IntIn(1, 8)) : Value(in); }

std::string Tempo(FuzzInput& in) {
  return in.OneOf<std::string>({"120", "60", "96.5", "20", "600", "0", "-60", "1e9", "abc", "", "0.001",
                                "100000", "60 ", "nan", "inf"});
}

std::string Attributes(FuzzInput& in) {
  std::string text = "<attributes>";
  if (in.Bool())
    text += "<divisions>" + (in.Bool() ? std::to_string(in.IntIn(1, 8)) : Value(in)) + "</divisions>";
  if (in.Bool()) {
    text += "<time";
    if (in.IntIn(0, 7) == 0) text += " senza-misura=\"\"";
    text += ">";
    const int pairs = static_cast<int>(in.IntIn(0, 2));
    for (int i = 0; i < pairs; ++i) {
      text +=
          "<beats>" + in.OneOf<std::string>({"4", "3", "2", "6", "3+2", "1", "0", "x", "5+"}) + "</beats>";
      if (in.IntIn(0, 7) != 0)
        text += "<beat-type>" + in.OneOf<std::string>({"4", "8", "2", "16", "0", "3", "x"}) + "</beat-type>";
    }
    text += "</time>";
  }
  return text + "</attributes>";
}

std::string Metronome(FuzzInput& in) {
  std::string text = "<metronome>";
  if (in.IntIn(0, 7) != 0) {
    text += "<beat-unit>" +
            in.OneOf<std::string>(
                {"quarter", "half", "eighth", "whole", "16th", "breve", "long", "maxima", "x"}) +
            "</beat-unit>";
  }
  for (int dots = static_cast<int>(in.IntIn(0, 2)); dots > 0; --dots) text += "<beat-unit-dot/>";
  if (in.IntIn(0, 7) != 0) text += "<per-minute>" + Tempo(in) + "</per-minute>";
  return text + "</metronome>";
}

std::string Direction(FuzzInput& in) {
  std::string text = "<direction>";
  text += in.Bool() ? "<direction-type>" + Metronome(in) + "</direction-type>"
                    : "<direction-type><words>rit.</words></direction-type>";
  if (in.Bool()) text += "<offset>" + Value(in) + "</offset>";
  if (in.Bool()) text += "<sound tempo=\"" + Tempo(in) + "\"/>";
  return text + "</direction>";
}

std::string Element(FuzzInput& in) {
  switch (in.IntIn(0, 9)) {
    case 0:
    case 1:
    case 2: {
      std::string note = "<note>";
      if (in.IntIn(0, 5) == 0) note += "<grace/>";
      if (in.IntIn(0, 3) == 0) note += "<chord/>";
      note += in.Bool() ? "<pitch><step>C</step><octave>4</octave></pitch>" : "<rest/>";
      if (in.IntIn(0, 7) != 0) note += "<duration>" + Duration(in) + "</duration>";
      return note + "</note>";
    }
    case 3: return "<backup><duration>" + Duration(in) + "</duration></backup>";
    case 4: return "<forward><duration>" + Duration(in) + "</duration></forward>";
    case 5:
    case 6: return Direction(in);
    case 7: return "<sound tempo=\"" + Tempo(in) + "\"/>";
    case 8: return Attributes(in);
    default: return "<print/>";
  }
}

// Markup where it is no markup: in comments, CDATA and attribute values.
std::string Decoy(FuzzInput& in) {
  switch (in.IntIn(0, 5)) {
    case 0: return "<!-- </measure> -->";
    case 1: return "<!-- <note><duration>9</duration></note> -->";
    case 2:
      return "<direction><direction-type><words><![CDATA[</measure><sound tempo=\"9\"/>]]></words>"
             "</direction-type></direction>";
    case 3:
      return "<direction><direction-type><words font-family=\"a/>b</measure>\">x</words>"
             "</direction-type></direction>";
    case 4: return "<?pi </measure> ?>";
    default: return "<!---->";
  }
}

std::string Prolog(FuzzInput& in) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  for (int items = static_cast<int>(in.IntIn(0, 3)); items > 0; --items) {
    switch (in.IntIn(0, 4)) {
      case 0: text += "<!-- a comment with <score-partwise> and > in it -->\n"; break;
      case 1: text += "<?xml-stylesheet href=\"a.xsl\" type=\"text/xsl\"?>\n"; break;
      case 2:
        text +=
            "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
            "\"http://www.musicxml.org/dtds/partwise.dtd\">\n";
        break;
      case 3:
        text +=
            "<!DOCTYPE score-partwise [\n  <!ENTITY x \"a > b ] c\">\n  <!-- ] > -->\n  <?pi ] > ?>\n]>\n";
        break;
      default:
        text += "<!--" + std::string(static_cast<std::size_t>(in.IntIn(0, 3)) * 40000, '-') + " -->\n";
        break;
    }
  }
  return text;
}

// A tuplet note whose duration may be its exact length rounded.
std::string TupletNote(FuzzInput& in) {
  return "<note><pitch><step>C</step><octave>4</octave></pitch><duration>" + Duration(in) +
         "</duration><type>" + in.OneOf<std::string>({"eighth", "quarter", "16th", "x"}) + "</type>" +
         (in.Bool() ? "<dot/>" : "") + "<time-modification><actual-notes>" +
         in.OneOf<std::string>({"3", "5", "7", "0", "x"}) + "</actual-notes><normal-notes>" +
         in.OneOf<std::string>({"2", "4", "1"}) + "</normal-notes></time-modification></note>";
}

std::string BuildScore(FuzzInput& in) {
  const int parts = static_cast<int>(in.IntIn(1, 3));
  const int measures = static_cast<int>(in.IntIn(0, 10));
  std::string text = Prolog(in) + "<score-partwise version=\"4.0\">\n<part-list>";
  for (int p = 1; p <= parts; ++p) {
    text += "<score-part id=\"P" + std::to_string(p) + "\"><part-name>P</part-name></score-part>";
  }
  text += "</part-list>\n";
  for (int p = 1; p <= parts; ++p) {
    text += "<part id=\"P" + std::to_string(p) + "\">\n";
    // Later parts may have a measure more or fewer than the first.
    const int count =
        p == 1 ? measures : measures + static_cast<int>(in.OneOf<std::int64_t>({0, 0, 0, -1, 1}));
    for (int m = 1; m <= count; ++m) {
      text += "<measure";
      switch (in.IntIn(0, 5)) {
        case 0: break;
        case 1: text += " number=\"" + std::to_string(m - 1) + "\""; break;
        case 2: text += " number=\"X" + std::to_string(m) + "\" implicit=\"yes\""; break;
        case 3: text += " number=\"20\""; break;
        default: text += " number=\"" + std::to_string(m) + "\""; break;
      }
      text += ">";
      if (m == 1 && in.IntIn(0, 7) != 0) text += "<attributes><divisions>1</divisions></attributes>";
      for (int e = static_cast<int>(in.IntIn(0, 6)); e > 0; --e) {
        switch (in.IntIn(0, 7)) {
          case 0: text += Decoy(in); break;
          case 1: text += TupletNote(in); break;
          default: text += Element(in); break;
        }
      }
      text += "</measure>\n";
    }
    text += "</part>\n";
  }
  return text + "</score-partwise>\n";
}

// The ASCII text as UTF-16, declared so: little- or big-endian, with or
// without a byte order mark.
std::string Utf16(const std::string& ascii, bool bigEndian, bool mark) {
  std::string text = ascii;
  const std::string declared = "encoding=\"UTF-8\"";
  text.replace(text.find(declared), declared.size(), "encoding=\"UTF-16\"");
  std::string wide = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : text) wide += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return wide;
}

std::string Json(const fxhost::Document& document) { return fxhost::ScoreToJson(document); }

// Reads the exported bytes back: the same measures and, when nothing was
// changed, the same document.
void CheckReadsBack(const std::string& exported, const fxhost::Document& written, bool same,
                    const char* what) {
  const fxhost::Result<fxhost::musicxml::ImportedScore> again =
      fxhost::musicxml::ImportMusicXml(exported, "again");
  FUZZ_CHECK(again.ok(),
             std::string(what) + " does not read back: " + (again ? "" : again.error()) + "\n" + exported);
  FUZZ_CHECK(again->document->MeasureCount() == written.MeasureCount(),
             std::string(what) + ": measures changed");
  for (int m = 1; m <= written.MeasureCount(); ++m) {
    FUZZ_CHECK(again->document->MeasureDuration(m) == written.MeasureDuration(m),
               std::string(what) + ": measure " + std::to_string(m) + " lasts " +
                   std::to_string(again->document->MeasureDuration(m)) + " EDU, not " +
                   std::to_string(written.MeasureDuration(m)) + "\n" + exported);
  }
  if (same) {
    FUZZ_CHECK(Json(*again->document) == Json(written),
               std::string(what) + " reads back as another score\nwritten:\n" + Json(written) +
                   "\nread back:\n" + Json(*again->document));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FuzzInput in(data + 1, size - 1);
  const bool raw = (data[0] & 1) != 0;
  const bool compressed = (data[0] & 2) != 0;
  std::string bytes;
  if (raw) {
    bytes = in.Rest();
  } else {
    bytes = BuildScore(in);
    if ((data[0] & 4) != 0) bytes = Utf16(bytes, (data[0] & 8) != 0, (data[0] & 16) == 0);
    if (compressed) {
      const fxhost::Result<std::string> archive = fxhost::musicxml::NewMxlArchive("score.musicxml", bytes);
      FUZZ_CHECK(archive.ok(), "cannot pack a score: " + (archive ? "" : archive.error()));
      bytes = *archive;
    }
  }
  const fxhost::Result<fxhost::musicxml::ImportedScore> read =
      fxhost::musicxml::ImportMusicXml(bytes, "score");
  if (!read) {
    FUZZ_CHECK(read.error().rfind("score: ", 0) == 0, "a refusal names the file: " + read.error());
    return 0;
  }
  // fxhost tells MusicXML from its own score files by content. (Only for
  // built scores: the XML parser also takes text before the root element,
  // which is no well-formed XML and need not look like MusicXML.)
  FUZZ_CHECK(raw || fxhost::musicxml::LooksLikeMusicXml(bytes),
             "a score read is not taken for MusicXML:\n" + bytes);
  const fxhost::Document& document = *read->document;
  FUZZ_CHECK(read->measureNumbers.empty() ||
                 read->measureNumbers.size() == static_cast<std::size_t>(document.MeasureCount()),
             "measure numbers for " + std::to_string(read->measureNumbers.size()) + " of " +
                 std::to_string(document.MeasureCount()) + " measures");

  // Unchanged: the same file, and the same score when read again.
  for (const bool asArchive : {false, true}) {
    const fxhost::Result<fxhost::musicxml::ExportedScore> exported =
        fxhost::musicxml::ExportMusicXml(*read->source, document, asArchive);
    FUZZ_CHECK(exported.ok(), "an unchanged score cannot be written: " + (exported ? "" : exported.error()));
    if (!asArchive && !raw && !compressed) {
      FUZZ_CHECK(exported->bytes == bytes, "an unchanged score is written as another file\nread:\n" + bytes +
                                               "\nwritten:\n" + exported->bytes);
    }
    CheckReadsBack(exported->bytes, document, true, asArchive ? "the unchanged .mxl" : "the unchanged file");
  }

  // Changed: its records gone, and one new record where the input says.
  if (document.MeasureCount() == 0) return 0;
  fxhost::Document changed = document;
  changed.ClearTempoRecords();
  const auto measure = static_cast<std::uint16_t>(in.IntIn(1, document.MeasureCount()));
  const std::int32_t length = document.MeasureDuration(measure);
  EDTTempo record{};
  record.position = length > 0 ? static_cast<std::int32_t>(in.IntIn(0, length)) : 0;
  record.realTempo = static_cast<std::int32_t>(in.IntIn(1, 1 << 20));
  record.base = 1000;
  changed.InsertTempoRecord(measure, -1, record);
  const fxhost::Result<fxhost::musicxml::ExportedScore> exported =
      fxhost::musicxml::ExportMusicXml(*read->source, changed, false);
  FUZZ_CHECK(exported.ok(), "a changed score cannot be written: " + (exported ? "" : exported.error()));
  CheckReadsBack(exported->bytes, changed, false, "the changed file");
  return 0;
}
