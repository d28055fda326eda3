#include "fxhost/formats/score_formats.h"

#include <algorithm>
#include <cctype>

#include "fxhost/base/file_io.h"
#include "fxhost/formats/json/score_file.h"
#include "fxhost/formats/musicxml/mxl_archive.h"

namespace fxhost {

namespace {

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

namespace {

// Text saved as UTF-16 (some editors' "Unicode"): a byte order mark, or
// a NUL in one of the first two bytes, as ASCII text so encoded begins.
bool LooksLikeUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  return bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0');
}

}  // namespace

Result<LoadedScore> LoadScoreBytes(std::string_view bytes, const std::string& name) {
  LoadedScore loaded;
  if (musicxml::LooksLikeMusicXml(bytes)) {
    Result<musicxml::ImportedScore> imported = musicxml::ImportMusicXml(bytes, name);
    if (!imported) return imported.failure();
    loaded.document = std::move(imported->document);
    loaded.musicxml = std::move(imported->source);
    loaded.measureNumbers = std::move(imported->measureNumbers);
    loaded.beatLengths = std::move(imported->beatLengths);
    loaded.warnings = std::move(imported->warnings);
    return loaded;
  }
  // MusicXML may come as UTF-16; a JSON score file is UTF-8 only.
  if (LooksLikeUtf16(bytes)) {
    return Fail(name + ": the file looks like UTF-16 text; save it as UTF-8 to read it as a JSON score file");
  }
  Result<Document> read = ParseScore(bytes, name);
  if (!read) return read.failure();
  loaded.document = std::make_unique<Document>(std::move(read).value());
  return loaded;
}

Result<LoadedScore> LoadScoreFile(const std::string& path) {
  Result<std::string> bytes = ReadFileCapped(path, kMaxScoreBytes);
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
  return std::move(exported->warnings);
}

}  // namespace fxhost
