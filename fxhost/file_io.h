// Reading a file whole under a cap on its size, and writing one whole or not
// at all: the bytes go to a temporary file beside it, which then replaces it,
// so that a failed write leaves any earlier file as it was.
#ifndef FXHOST_FILE_IO_H
#define FXHOST_FILE_IO_H

#include <cstddef>

#include <string>
#include <string_view>

#include "fxhost/fxhost_export.h"
#include "fxhost/result.h"

namespace fxhost {

// Messages: "<path>: cannot open: <reason>", "<path>: larger than the N bytes ...".
FXHOST_API Result<std::string> ReadFileCapped(const std::string& path, std::size_t maxBytes);

// Messages: "<path>: cannot write: <reason>".
FXHOST_API Status WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace fxhost

#endif  // FXHOST_FILE_IO_H
