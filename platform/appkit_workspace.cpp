/*
 * Filters URLs by character set and scheme and runs the configured opener on those that pass, with
 * the URL as its only argument. OpenURL waits for the opener's exit status. The opener's name
 * lives in a string that is allocated once and never freed, guarded by gOpenerMutex.
 */
#include "platform/appkit_workspace.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <mutex>
#include <utility>
#include <vector>

extern char** environ;

namespace appkit {

namespace {

constexpr const char* kDefaultOpener = "xdg-open";

std::mutex gOpenerMutex;
std::string& Opener() {
  static auto* opener = new std::string(kDefaultOpener);
  return *opener;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Printable ASCII that may stand in a URL as it is; '%' only before two hex digits.
bool HasOnlyUrlCharacters(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    const char c = url[i];
    // Rejects controls, space, DEL and bytes from 0x80 up, which are negative and caught by the
    // first test where char is signed.
    if (c <= ' ' || c >= 0x7F) return false;
    switch (c) {
      case '"':
      case '<':
      case '>':
      case '\\':
      case '^':
      case '`':
      case '{':
      case '|':
      case '}': return false;
      case '%':
        // For example, in "a%2" the '%' at index 1 gives i + 2 == 3, the size, so the URL is
        // refused.
        if (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])) return false;
        break;
      default: break;
    }
  }
  return true;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

bool IsOpenableURL(std::string_view url) {
  if (!HasOnlyUrlCharacters(url)) return false;
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string scheme = LowerAscii(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    // "//" and a host: something before the path, query or fragment starts.
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/' && rest[2] != '?' && rest[2] != '#';
  }
  // "MAILTO:x" passes because the scheme is lowercased; "mailto:" alone is refused.
  return scheme == "mailto" && !rest.empty();
}

bool OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) return false;
  // The name is copied under the lock, so a concurrent SetURLOpener cannot change it during the
  // spawn.
  const std::string program = URLOpener();
  std::string argument(url);
  std::vector<char*> argv{const_cast<char*>(program.c_str()), argument.data(), nullptr};

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;

  int status = 0;
  // Retries a wait that a signal interrupted; any other wait failure reports false.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // Death by a signal or any nonzero exit counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SetURLOpener(std::string program) {
  std::lock_guard<std::mutex> lock(gOpenerMutex);
  Opener() = program.empty() ? std::string(kDefaultOpener) : std::move(program);
}

std::string URLOpener() {
  std::lock_guard<std::mutex> lock(gOpenerMutex);
  return Opener();
}

}  // namespace appkit
