#include "fxhost/formats/json/json_format.h"

#include "fxhost/formats/json/score_file.h"

namespace fxhost::json_format {

namespace {

// Text saved as UTF-16 (some editors' "Unicode"): a byte order mark, or
// a NUL in one of the first two bytes, as ASCII text so encoded begins.
bool LooksLikeUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  return bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0');
}

}  // namespace

Result<LoadedScore> Read(std::string_view bytes, const std::string& name) {
  if (LooksLikeUtf16(bytes)) {
    return Fail(name + ": the file looks like UTF-16 text; save it as UTF-8 to read it as a JSON score file");
  }
  Result<Document> read = ParseScore(bytes, name);
  if (!read) return read.failure();
  LoadedScore loaded;
  loaded.document = std::make_unique<Document>(std::move(read).value());
  return loaded;
}

Result<ScoreWarnings> Write(const ScoreSource* /*source*/, const Document& document, const std::string& path,
                            const TempoNotation& /*notation*/) {
  if (const Status written = WriteScoreFile(document, path); !written) return written.failure();
  return ScoreWarnings{};
}

}  // namespace fxhost::json_format
