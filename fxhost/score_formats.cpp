/*
 * Loads a score from bytes or a file, and writes a score to a path whose extension picks the
 * format. LoadScoreBytes asks the content probe whether the bytes are the JSON score format;
 * anything else goes through the MusicXML importer, which keeps the source, measure numbers, beat
 * lengths and warnings alongside the document. WriteScore writes JSON from the document alone, but
 * MusicXML, plain or compressed, only from a MusicXML source score passed to it.
 */
#include "fxhost/score_formats.h"

#include <algorithm>
#include <cctype>

#include "fxhost/file_io.h"
#include "fxhost/musicxml/content_probe.h"
#include "fxhost/musicxml/mxl_archive.h"
#include "fxhost/score_file.h"

namespace fxhost {

namespace {

// The lower-cased text after the last dot of the last '/'-separated part: "A.MXL" gives "mxl".
// Both "dir.v2/score" and "score." give "", because the dot lies in a directory name or ends the
// path.
std::string Extension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

LoadedScore::LoadedScore() = default;
LoadedScore::LoadedScore(LoadedScore&&) noexcept = default;
LoadedScore& LoadedScore::operator=(LoadedScore&&) noexcept = default;
LoadedScore::~LoadedScore() = default;

Result<LoadedScore> LoadScoreBytes(std::string_view bytes, const std::string& name) {
  LoadedScore loaded;
  Result<musicxml::ScoreContent> content = musicxml::ProbeScoreContent(bytes, name);
  // Only a probe failure gains the name as a prefix; importer and parser failures are passed on as
  // they are.
  if (!content) return Fail(name + ": " + content.error());
  if (*content != musicxml::ScoreContent::kJson) {
    Result<musicxml::ImportedScore> imported = musicxml::ImportMusicXml(bytes, name);
    if (!imported) return imported.failure();
    loaded.document = std::move(imported->document);
    loaded.musicxml = std::move(imported->source);
    loaded.measureNumbers = std::move(imported->measureNumbers);
    loaded.beatLengths = std::move(imported->beatLengths);
    loaded.warnings = std::move(imported->warnings);
    return loaded;
  }
  Result<Document> read = ParseScore(bytes, name);
  if (!read) return read.failure();
  // A JSON score sets only the document; the MusicXML source and the other fields stay at their
  // defaults.
  loaded.document = std::make_unique<Document>(std::move(read).value());
  return loaded;
}

Result<LoadedScore> LoadScoreFile(const std::string& path) {
  // Reads at most kMaxUnpackedScoreBytes. The path serves as the name in any message.
  Result<std::string> bytes = ReadFileCapped(path, musicxml::kMaxUnpackedScoreBytes);
  if (!bytes) return bytes.failure();
  return LoadScoreBytes(*bytes, path);
}

Result<ScoreFormat> OutputFormatOf(const std::string& path) {
  const std::string extension = Extension(path);
  if (extension == "json") return ScoreFormat::kJson;
  if (extension == "musicxml" || extension == "xml") return ScoreFormat::kMusicXml;
  if (extension == "mxl") return ScoreFormat::kCompressedMusicXml;
  return Fail(path +
              ": name a score file .json, .musicxml, .xml or .mxl, so that fxhost knows which to write");
}

Result<std::vector<std::string>> WriteScore(const musicxml::SourceScore* source, const Document& document,
                                            const std::string& path) {
  // The extension is checked first, so an unknown one fails before the check for a source.
  Result<ScoreFormat> format = OutputFormatOf(path);
  if (!format) return format.failure();
  if (*format == ScoreFormat::kJson) {
    if (const Status written = WriteScoreFile(document, path); !written) return written.failure();
    return std::vector<std::string>{};
  }
  if (source == nullptr) {
    return Fail(path +
                ": MusicXML is written from the MusicXML file a score was read from, and this score was "
                "not read from one; write it as .json");
  }
  Result<musicxml::ExportedScore> exported =
      musicxml::ExportMusicXml(*source, document, *format == ScoreFormat::kCompressedMusicXml);
  if (!exported) return Fail(path + ": " + exported.error());
  Status written = WriteFileReplacing(path, exported->bytes);
  if (!written) return written.failure();
  // The exporter's warnings go back to the caller; a JSON write always returns none.
  return std::move(exported->warnings);
}

}  // namespace fxhost
