/*
 * Reads a file whole after checking its size against a cap. Writes a file by way of path plus
 * ".tmp", which is renamed onto the path only after every byte has been written and the file
 * closed. On any write failure the temporary file is removed before the message returns.
 */
#include "fxhost/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fxhost {

Result<std::string> ReadFileCapped(const std::string& path, std::size_t maxBytes) {
  // Opening at the end lets tellg give the size without reading anything.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Fail(path + ": cannot open: " + std::strerror(errno));
  const std::streamoff size = in.tellg();
  if (size < 0) return Fail(path + ": cannot read: " + std::strerror(errno));
  if (static_cast<std::size_t>(size) > maxBytes) {
    return Fail(path + ": larger than the " + std::to_string(maxBytes) + " bytes a score file may have");
  }
  // Back to the start before reading, since the stream was opened at the end.
  in.seekg(0);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) return Fail(path + ": cannot read: " + std::strerror(errno));
  return bytes;
}

Status WriteFileReplacing(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  auto fail = [&](const char* doing, int code) {
    std::remove(temporary.c_str());
    return Fail(path + ": cannot " + doing + ": " + std::strerror(code));
  };
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return fail("write", errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // errno is saved before fclose can change it, so a short write reports its own cause.
  const int writeErrno = errno;
  if (std::fclose(file) != 0 || !written) return fail("write", written ? errno : writeErrno);
  // Rename comes last, so the path is touched only once the temporary holds all the bytes.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return fail("replace", errno);
  return {};
}

}  // namespace fxhost
