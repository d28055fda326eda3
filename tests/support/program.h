// Running a program and reading its output, for tests that drive the built
// plug-in module through a host program.
#ifndef TESTS_SUPPORT_PROGRAM_H
#define TESTS_SUPPORT_PROGRAM_H

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace testsupport {

// Bounds for a program under test, so that a fault that makes it run away
// fails its test instead of taking the machine. Zero: no bound.
struct Limits {
  std::size_t addressSpaceBytes = 0;  // RLIMIT_AS of the program and its children
  std::chrono::seconds time{0};       // then the program's process group is killed
};

struct ProgramResult {
  int exit_code = -1;  // -1: killed by a signal, or not run
  std::string output;
  bool timedOut = false;
  long peakRssKib = 0;  // the largest resident set of the program and its children
};

// Runs `command` with /bin/sh, as popen does, and reads its standard output.
inline ProgramResult RunProgram(const std::string& command, const Limits& limits = {}) {
  ProgramResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return result;
  }
  if (pid == 0) {
    // Its own process group: a timeout kills whatever the shell started too.
    setpgid(0, 0);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (limits.addressSpaceBytes > 0) {
      const rlimit bound{limits.addressSpaceBytes, limits.addressSpaceBytes};
      setrlimit(RLIMIT_AS, &bound);
    }
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + limits.time;
  auto timeLeftMs = [&]() -> int {
    if (limits.time.count() == 0) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
  };
  auto kill = [&] {
    result.timedOut = true;
    ::kill(-pid, SIGKILL);
  };
  char buffer[4096];
  for (;;) {
    pollfd ready{fds[0], POLLIN, 0};
    const int wait = timeLeftMs();
    if (wait == 0 || poll(&ready, 1, wait) == 0) {
      kill();
      break;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // A program may close its output and still run: waited for to the deadline too.
  int status = 0;
  rusage usage{};
  pid_t waited;
  while ((waited = wait4(pid, &status, result.timedOut || limits.time.count() == 0 ? 0 : WNOHANG, &usage)) ==
             0 ||
         (waited < 0 && errno == EINTR)) {
    if (waited != 0) continue;
    if (timeLeftMs() == 0) {
      kill();
    } else {
      usleep(10'000);
    }
  }
  if (waited != pid) return result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.peakRssKib = usage.ru_maxrss;
  return result;
}

// A program's exit status and both of its outputs; standard error goes
// through `errFile`, standard input is empty.
// Whether a program is on the PATH.
inline bool HaveProgram(const std::string& name) {
  return RunProgram("command -v " + name + " >/dev/null 2>&1").exit_code == 0;
}

struct CliRun {
  int exit_code = -1;
  std::string out;
  std::string err;
  bool timedOut = false;
  long peakRssKib = 0;
};

inline CliRun RunCapturing(const std::string& command, const std::string& errFile,
                           const Limits& limits = {}) {
  const ProgramResult result = RunProgram(command + " 2>" + errFile + " </dev/null", limits);
  std::ifstream err(errFile, std::ios::binary);
  std::stringstream text;
  text << err.rdbuf();
  return CliRun{result.exit_code, result.output, text.str(), result.timedOut, result.peakRssKib};
}

inline std::map<std::string, std::string> KeyValues(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

}  // namespace testsupport

#endif  // TESTS_SUPPORT_PROGRAM_H
