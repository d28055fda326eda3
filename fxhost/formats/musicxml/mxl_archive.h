// Compressed MusicXML (.mxl): a zip archive whose META-INF/container.xml names
// the score's root file. Reading unpacks only that file, under a cap on its
// size, so that a small archive cannot unpack into an unbounded amount of
// memory; writing replaces only that file and copies every other entry as it
// was.
#ifndef FXHOST_FORMATS_MUSICXML_MXL_ARCHIVE_H
#define FXHOST_FORMATS_MUSICXML_MXL_ARCHIVE_H

#include <cstddef>
#include <string>
#include <string_view>

#include "fxhost/base/export.h"
#include "fxhost/base/file_io.h"
#include "fxhost/base/result.h"

namespace fxhost::musicxml {

// Whether the bytes start like a zip archive ("PK\3\4").
FXHOST_API bool LooksLikeZip(std::string_view bytes);

// The most the container file (META-INF/container.xml) may unpack to; the
// root file may unpack to a score file's most, kMaxScoreBytes.
constexpr std::size_t kMaxContainerBytes = std::size_t{1} << 20;

struct MxlRootFile {
  std::string name;   // its path inside the archive
  std::string bytes;  // as stored, before any text decoding
};

// The root file of the archive in `bytes`. Messages name the entry and what is
// wrong, not the archive: the caller puts its path in front.
FXHOST_API Result<MxlRootFile> ReadMxlRootFile(std::string_view bytes,
                                               std::size_t maxUnpacked = kMaxScoreBytes);

// The archive `original` with the entry `rootName` replaced by `rootBytes`.
FXHOST_API Result<std::string> ReplaceMxlRootFile(std::string_view original, const std::string& rootName,
                                                  std::string_view rootBytes);

// A new archive holding one score: the mimetype entry (stored, first), the
// container naming rootName, and the root file.
FXHOST_API Result<std::string> NewMxlArchive(const std::string& rootName, std::string_view rootBytes);

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_MXL_ARCHIVE_H
