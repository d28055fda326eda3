/*
 * Keeps the table of score formats and routes loading and writing through it. Loading first probes
 * the bytes for content no format reads, then takes the first row whose test claims the bytes,
 * falling back to the row without a test, and records that row in the result. Writing picks the
 * row by the output path's extension and calls that row's writer. The help texts walk the same
 * table, so they list whatever rows it holds.
 */
#include "fxhost/formats/score_formats.h"

#include <algorithm>
#include <cctype>

#include "fxhost/base/file_io.h"
#include "fxhost/formats/json/json_format.h"
#include "fxhost/formats/musicxml/content_probe.h"
#include "fxhost/formats/musicxml/musicxml_format.h"
#include "fxhost/formats/musicxml/musicxml_score.h"
#include "fxhost/formats/musicxml/mxl_archive.h"

namespace fxhost {

namespace {

// Returns the text after the last dot in lower case, or empty when there is no dot or the last dot
// lies before the last slash. For example, "out/score.MXL" gives "mxl", and "a.b/score" gives
// empty because the dot (1) comes before the slash (3). Only '/' counts as a separator, and a
// trailing dot gives empty.
std::string Extension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  // The cast to unsigned char keeps tolower from receiving a negative char, which it does not
  // accept.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// "a, b or c"
std::string ListText(const std::vector<std::string>& items, const std::string& last) {
  // Joins the items with ", " and puts `last` before the final one. For example, {".json", ".xml",
  // ".mxl"} with " or " gives ".json, .xml or .mxl". A single item stands alone, and no items give
  // empty text.
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? last : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace

ScoreSource::~ScoreSource() = default;

LoadedScore::LoadedScore() = default;
LoadedScore::LoadedScore(LoadedScore&&) noexcept = default;
LoadedScore& LoadedScore::operator=(LoadedScore&&) noexcept = default;
LoadedScore::~LoadedScore() = default;

const std::vector<ScoreFormat>& ScoreFormats() {
  // The MusicXML reader unpacks a compressed file itself, so the plain row
  // claims both and the compressed row's test is never the one that decides.
  static const std::vector<ScoreFormat> kFormats{
      {"JSON score file",
       "JSON score file",
       "the score document",
       {"json"},
       true,
       nullptr,
       json_format::Read,
       json_format::Write},
      {"MusicXML",
       "MusicXML",
       "MusicXML",
       {"musicxml", "xml"},
       false,
       musicxml::LooksLikeMusicXml,
       musicxml_format::Read,
       musicxml_format::WritePlain},
      {"compressed MusicXML",
       "MusicXML",
       "compressed MusicXML",
       {"mxl"},
       false,
       musicxml::LooksLikeZip,
       musicxml_format::Read,
       musicxml_format::WriteCompressed},
  };
  return kFormats;
}

// Walks the rows in table order and returns the first row whose test accepts the bytes, so order
// decides when two rows would both claim them. The first row without a test is only remembered.
// The dereference at the end depends on the table keeping such a row, which is the JSON row here.
const ScoreFormat& FormatOfContent(std::string_view bytes) {
  const ScoreFormat* fallback = nullptr;
  for (const ScoreFormat& format : ScoreFormats()) {
    if (format.claims == nullptr) {
      if (fallback == nullptr) fallback = &format;
    } else if (format.claims(bytes)) {
      return format;
    }
  }
  return *fallback;
}

Result<LoadedScore> LoadScoreBytes(std::string_view bytes, const std::string& name) {
  // Bytes that no format here reads (another program's file, a broken
  // encoding, text before the root) are named for what they are, rather than
  // left to the JSON reader, which takes whatever no other format claims.
  if (const Result<musicxml::ScoreContent> content = musicxml::ProbeScoreContent(bytes, name); !content) {
    return Fail(name + ": " + content.error());
  }
  const ScoreFormat& format = FormatOfContent(bytes);
  Result<LoadedScore> loaded = format.read(bytes, name);
  // The row is recorded only on success, so a caller can later tell which format read the score.
  if (loaded) loaded->format = &format;
  return loaded;
}

// A read failure, including a file over kMaxScoreBytes, is passed on unchanged; the path becomes
// the name used in every later message.
Result<LoadedScore> LoadScoreFile(const std::string& path) {
  Result<std::string> bytes = ReadFileCapped(path, kMaxScoreBytes);
  if (!bytes) return bytes.failure();
  return LoadScoreBytes(*bytes, path);
}

// The first row listing the extension wins; "out.xml" matches the MusicXML row. A path without an
// extension matches no row, since none lists an empty one. `known` is read only on failure, when
// every row has added to it, for example "x.txt: name a score file .json, .musicxml, .xml or .mxl,
// so that fxhost knows which to write".
Result<const ScoreFormat*> OutputFormatOf(const std::string& path) {
  const std::string extension = Extension(path);
  std::vector<std::string> known;
  for (const ScoreFormat& format : ScoreFormats()) {
    if (std::ranges::find(format.extensions, extension) != format.extensions.end()) return &format;
    for (const std::string& name : format.extensions) known.push_back("." + name);
  }
  return Fail(path + ": name a score file " + ListText(known, " or ") +
              ", so that fxhost knows which to write");
}

Result<ScoreWarnings> WriteScore(const ScoreSource* source, const Document& document, const std::string& path,
                                 const TempoNotation& notation) {
  const Result<const ScoreFormat*> format = OutputFormatOf(path);
  // A name without a known extension fails here, before any writer runs.
  if (!format) return format.failure();
  return (*format)->write(source, document, path, notation);
}

std::string OpenableFormatsText() {
  // The format that reads whatever no other claims goes by no name; the
  // others list the names their files usually have.
  std::vector<std::string> families;
  std::vector<std::vector<std::string>> extensions;
  for (const ScoreFormat& format : ScoreFormats()) {
    const auto family = std::ranges::find(families, format.family);
    // The index is taken before a new family is pushed, so for a new family it equals
    // families.size(), the slot that push and emplace_back are about to fill.
    const std::size_t index = static_cast<std::size_t>(family - families.begin());
    if (family == families.end()) {
      families.push_back(format.family);
      extensions.emplace_back();
    }
    // A row without a test still adds its family, but with no extensions, so that family is
    // printed as "a JSON score file".
    if (format.claims == nullptr) continue;
    for (const std::string& name : format.extensions) extensions[index].push_back("." + name);
  }
  std::vector<std::string> items;
  for (std::size_t i = 0; i < families.size(); ++i) {
    items.push_back(extensions[i].empty() ? "a " + families[i]
                                          : families[i] + " (" + ListText(extensions[i], ", ") + ")");
  }
  return ListText(items, " or ");
}

// Unlike the openable list, this gives one item per row, so the two MusicXML rows appear
// separately: ".json (the score document), .musicxml or .xml (MusicXML), .mxl (compressed
// MusicXML)".
std::string WritableFormatsText() {
  std::vector<std::string> items;
  for (const ScoreFormat& format : ScoreFormats()) {
    std::vector<std::string> names;
    for (const std::string& name : format.extensions) names.push_back("." + name);
    items.push_back(ListText(names, " or ") + " (" + format.holds + ")");
  }
  return ListText(items, ", ");
}

}  // namespace fxhost
