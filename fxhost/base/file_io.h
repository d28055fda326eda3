// Reading a file whole under a cap on its size, and writing one whole or not
// at all: the bytes go to a fresh temporary file beside it, which then
// replaces it, so that a failed write leaves any earlier file as it was.
#ifndef FXHOST_BASE_FILE_IO_H
#define FXHOST_BASE_FILE_IO_H

#include <cstddef>

#include <string>
#include <string_view>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"

namespace fxhost {

// The most a score file may hold, whatever its format (a compressed one once
// unpacked): far above any real score, far below what would exhaust memory.
constexpr std::size_t kMaxScoreBytes = std::size_t{128} << 20;

// The whole file, read in pieces so that an endless source (/dev/zero, a
// pipe that never ends) is refused as soon as it passes the cap. kind names
// the file in messages ("a score file", "a dialog script").
// Messages: "<path>: cannot open: <reason>", "<path>: is a directory, not <kind>",
// "<path>: larger than the N bytes <kind> may have".
FXHOST_API Result<std::string> ReadFileCapped(const std::string& path, std::size_t maxBytes,
                                              std::string_view kind = "a score file");

// Writes the bytes to a temporary file created exclusively (a fresh name,
// never an existing file or link) in the folder of the file, then renames it
// over the file. A path that is a symbolic link is written through: the file
// the link points to is replaced and the link stays. An existing file keeps
// its permissions; anything but a regular file (a directory, a device) is
// refused.
// Messages: "<path>: cannot write: <reason>", "<path>: is not a regular file ...".
FXHOST_API Status WriteFileReplacing(const std::string& path, std::string_view bytes);

// Whether two paths name one file: the same device and inode when both exist
// (links followed), else the same absolute path once "." and ".." are resolved.
FXHOST_API bool SameFile(const std::string& a, const std::string& b);

}  // namespace fxhost

#endif  // FXHOST_BASE_FILE_IO_H
