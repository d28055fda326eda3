/*
 * Reads MusicXML bytes into a loaded score and writes scores back as plain or compressed MusicXML.
 * Read wraps the imported source score in a MusicXmlSource stored on the loaded score. Write needs
 * that same object back, because export rebuilds the file from the source score together with the
 * edited document. WritePlain and WriteCompressed differ only in the compressed flag they pass to
 * Write.
 */
#include "fxhost/formats/musicxml/musicxml_format.h"

#include "fxhost/base/file_io.h"
#include "fxhost/formats/musicxml/musicxml_score.h"

namespace fxhost::musicxml_format {

namespace {

class MusicXmlSource final : public ScoreSource {
 public:
  explicit MusicXmlSource(std::shared_ptr<const musicxml::SourceScore> score) : score_(std::move(score)) {}
  const musicxml::SourceScore& score() const { return *score_; }
  std::vector<ScorePart> Parts() const override {
    std::vector<ScorePart> parts;
    // Each name is moved out of the returned list, which is not used again after the loop.
    for (musicxml::PartName& part : musicxml::ListParts(*score_))
      parts.push_back(ScorePart{std::move(part.id), std::move(part.name), part.shown});
    return parts;
  }

 private:
  std::shared_ptr<const musicxml::SourceScore> score_;
};

Result<ScoreWarnings> Write(const ScoreSource* source, const Document& document, const std::string& path,
                            const ScoreWriteChoices& choices, bool compressed) {
  // A null source, or one made by another format, casts to nullptr, so both are refused here.
  const auto* musicXml = dynamic_cast<const MusicXmlSource*>(source);
  if (musicXml == nullptr) {
    return Fail(path +
                ": MusicXML is written from the MusicXML file a score was read from, and this score was "
                "not read from one; write it as .json");
  }
  Result<musicxml::ExportedScore> exported =
      musicxml::ExportMusicXml(musicXml->score(), document, compressed, choices.tempoPart, choices.notation);
  if (!exported) return Fail(path + ": " + exported.error());
  // The file is touched only after export has succeeded, so a failed export writes nothing.
  if (Status written = WriteFileReplacing(path, exported->bytes); !written) return written.failure();
  return std::move(exported->warnings);
}

}  // namespace

Result<LoadedScore> Read(std::string_view bytes, const std::string& name) {
  Result<musicxml::ImportedScore> imported = musicxml::ImportMusicXml(bytes, name);
  if (!imported) return imported.failure();
  LoadedScore loaded;
  loaded.document = std::move(imported->document);
  // Kept as the score's source so that a later write can cast it back and export from it.
  loaded.source = std::make_shared<const MusicXmlSource>(std::move(imported->source));
  loaded.measureNumbers = std::move(imported->measureNumbers);
  loaded.beatLengths = std::move(imported->beatLengths);
  loaded.warnings = std::move(imported->warnings);
  return loaded;
}

Result<ScoreWarnings> WritePlain(const ScoreSource* source, const Document& document, const std::string& path,
                                 const ScoreWriteChoices& choices) {
  return Write(source, document, path, choices, false);
}

Result<ScoreWarnings> WriteCompressed(const ScoreSource* source, const Document& document,
                                      const std::string& path, const ScoreWriteChoices& choices) {
  return Write(source, document, path, choices, true);
}

}  // namespace fxhost::musicxml_format
