#include "platform/appkit_log.h"

#include <errno.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

namespace appkit {

namespace {

std::mutex gLogMutex;
// The live captures, oldest first; guarded by gLogMutex. Never destroyed, so
// that logging during static teardown still finds it.
std::vector<LogCapture*>& Captures() {
  static auto* captures = new std::vector<LogCapture*>;
  return *captures;
}

// "2026-12-13 00:21:07.123 name[pid] message": the shape a system log line has
// here, so that lines from the plug-in and the host read alike.
std::string StampedLine(const std::string& message) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[64];
  const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  char prefix[128];
  std::snprintf(prefix, sizeof prefix, "%.*s.%03d %s[%d] ", static_cast<int>(length), stamp,
                static_cast<int>(millis), program_invocation_short_name, static_cast<int>(getpid()));
  std::string line(prefix);
  line += message;
  line += '\n';
  return line;
}

}  // namespace

std::string FormatLogMessage(std::string_view format, std::initializer_list<std::string_view> objects) {
  std::string message;
  message.reserve(format.size());
  auto next = objects.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '@') {
        if (next != objects.end()) {
          message.append(*next);
          ++next;
        } else {
          message.append("(null)");
        }
        ++i;
        continue;
      }
      if (format[i + 1] == '%') {
        message.push_back('%');
        ++i;
        continue;
      }
    }
    message.push_back(c);
  }
  return message;
}

void Log(std::string_view format, std::initializer_list<std::string_view> objects) {
  std::string message = FormatLogMessage(format, objects);
  std::lock_guard<std::mutex> lock(gLogMutex);
  if (!Captures().empty()) {
    Captures().back()->messages_.push_back(std::move(message));
    return;
  }
  // One write per line, so that lines from several threads do not interleave.
  const std::string line = StampedLine(message);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  auto& captures = Captures();
  for (auto it = captures.begin(); it != captures.end(); ++it) {
    if (*it == this) {
      captures.erase(it);
      break;
    }
  }
}

std::vector<std::string> LogCapture::Messages() const {
  std::lock_guard<std::mutex> lock(gLogMutex);
  return messages_;
}

}  // namespace appkit
