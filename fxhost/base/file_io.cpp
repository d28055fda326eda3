/*
 * Reads and writes whole files through POSIX descriptors. Reading grows a string in 64 KiB pieces
 * and fails as soon as the next piece would pass the cap. Writing follows a symbolic link to its
 * final file, writes a hidden temporary file in that file's folder, syncs and closes it, then
 * renames it over the target. After the temporary exists, every failure removes it. SameFile
 * compares device and inode, or normalized absolute paths when either path is missing.
 */
#include "fxhost/base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fxhost {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, to see the error a delayed write may report.
  int Close() {
    const int result = ::close(fd_);
    // Marked closed so that the destructor does not close the same number a second time.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::string Reason(int code) { return std::strerror(code); }

// The file a write replaces: the path itself, or for a symbolic link the file
// it points to at the end of the chain.
Result<std::string> WriteTarget(const std::string& path) {
  struct stat link {};
  // lstat looks at the link itself. A path that is missing or is not a link is its own target.
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  // realpath follows the whole chain, so a link to a missing file is refused here.
  if (::realpath(path.c_str(), resolved) == nullptr) {
    return Fail(path + ": cannot write: a symbolic link to a file that cannot be reached (" + Reason(errno) +
                ")");
  }
  return std::string(resolved);
}

}  // namespace

Result<std::string> ReadFileCapped(const std::string& path, std::size_t maxBytes, std::string_view kind) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return Fail(path + ": cannot open: " + Reason(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return Fail(path + ": is a directory, not " + std::string(kind));
  }
  std::string bytes;
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(path + ": cannot read: " + Reason(errno));
    if (n == 0) break;
    // With maxBytes 10 and reads of 8 then 3 bytes, the second read fails; a file of exactly
    // maxBytes is accepted.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      return Fail(path + ": larger than the " + std::to_string(maxBytes) + " bytes " + std::string(kind) +
                  " may have");
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return bytes;
}

Status WriteFileReplacing(const std::string& path, std::string_view bytes) {
  if (path.empty()) return Fail("cannot write a file without a name");
  const Result<std::string> target = WriteTarget(path);
  if (!target) return target.failure();
  struct stat existing {};
  // A missing target is a new file, not an error.
  const bool exists = ::stat(target->c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    return Fail(path + ": is not a regular file (" +
                (S_ISDIR(existing.st_mode) ? "a directory" : "a device, pipe or socket") +
                "), so it is not replaced");
  }
  const std::filesystem::path where(*target);
  // A bare name such as "a.json" has no parent, so the temporary goes in the current folder.
  const std::filesystem::path folder = where.has_parent_path() ? where.parent_path() : ".";
  // Appended piece by piece: GCC 12 at -O3 takes "." + a temporary string
  // for overlapping copies (a false -Wrestrict).
  std::string hidden = ".";
  hidden += where.filename().string();
  hidden += ".XXXXXX";
  // "/s/a.json" gives "/s/.a.json.XXXXXX"; mkostemp rewrites the six Xs in place, which is why it
  // gets temporary.data().
  std::string temporary = (folder / hidden).string();
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return Fail(path + ": cannot write: " + Reason(errno));
  auto fail = [&](const char* doing, int code) {
    ::unlink(temporary.c_str());
    return Fail(path + ": cannot " + doing + ": " + Reason(code));
  };
  // mkstemp makes the file private; a new file gets the usual permissions, a
  // replaced one keeps its own.
  mode_t mode = existing.st_mode & 07777;
  if (!exists) {
    // The umask can only be read by setting it, so it is set to 0 and put back at once; a mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(file.get(), mode) != 0) return fail("write", errno);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("write", errno);
    done += static_cast<std::size_t>(n);
  }
  // Closing explicitly reports an error that the destructor would drop.
  if (::fsync(file.get()) != 0 || file.Close() != 0) return fail("write", errno);
  // A rename within one folder replaces the target in one step, so the old file stays until the
  // new one is complete.
  if (::rename(temporary.c_str(), target->c_str()) != 0) return fail("replace", errno);
  return {};
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  std::error_code ec;
  const std::filesystem::path x = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec), ec);
  const std::filesystem::path y = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec), ec);
  return x.lexically_normal() == y.lexically_normal();
}

}  // namespace fxhost
