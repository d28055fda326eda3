#include "fxhost/cli/commands/serve_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "fxhost/base/file_io.h"
#include "fxhost/cli/commands/run_command.h"
#include "fxhost/cli/commands/worker_command.h"
#include "fxhost/cli/options/file_options.h"
#include "fxhost/cli/serve/request_checks.h"

extern char** environ;

namespace fxhost::cli {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string RandomHex(std::size_t bytes) {
  std::random_device random;  // the kernel's generator on Linux
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes; ++i) {
    const unsigned value = random() & 0xFF;
    text += kDigits[value >> 4];
    text += kDigits[value & 15];
  }
  return text;
}

// One browser session: its worker process and its folder.
//
// mutex is held for a whole exchange with the worker, which may last until
// the worker's timeout; everything but the pid is read and written under it.
// The pid has a lock of its own, so that the server can kill a worker in the
// middle of an exchange (to stop it, or to close its session) without
// waiting for the exchange; a pid is only killed while it is known not to
// have been reaped, as a reaped one may already name another process.
struct Session {
  std::string id;
  int toWorker = -1;
  int fromWorker = -1;
  std::string buffered;  // read from the worker past the last line
  std::filesystem::path dir;
  std::timed_mutex mutex;  // one exchange with the worker at a time
  Clock::time_point lastUsed = Clock::now();
  std::string ended;      // why the session ended; empty while it lives
  bool inDialog = false;  // the worker's last answer was a dialog waiting for the user

  void SetPid(pid_t started) {
    std::lock_guard<std::mutex> lock(pid_mutex_);
    pid_ = started;
  }
  // Kills the worker if it has not been reaped yet.
  void Kill() {
    std::lock_guard<std::mutex> lock(pid_mutex_);
    if (pid_ > 0) kill(pid_, SIGKILL);
  }
  // Waits for the worker's end and gives its status (nothing when it was
  // reaped already). A worker that has not ended within grace (it closed
  // its output but goes on) is killed.
  std::optional<int> Reap(std::chrono::milliseconds grace) {
    std::lock_guard<std::mutex> lock(pid_mutex_);
    if (pid_ <= 0) return std::nullopt;
    int status = 0;
    const auto deadline = Clock::now() + grace;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done == 0) {
      kill(pid_, SIGKILL);
      done = waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    if (done <= 0) return std::nullopt;
    return status;
  }

  // Kills the worker (if it still runs), waits for it and removes the folder.
  void End(const std::string& why) {
    if (ended.empty()) ended = why;
    if (toWorker >= 0) close(toWorker);
    if (fromWorker >= 0) close(fromWorker);
    toWorker = fromWorker = -1;
    Kill();
    Reap(std::chrono::milliseconds(0));
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }

 private:
  std::mutex pid_mutex_;
  pid_t pid_ = -1;
};

class Server {
 public:
  Server(const ServeOptions& options, std::string self, std::vector<std::string> globalArgs)
      : options_(options), self_(std::move(self)), global_args_(std::move(globalArgs)) {}

  int Run();

 private:
  void Routes(httplib::Server& http);
  httplib::Server::HandlerResponse Check(const httplib::Request& request, httplib::Response& response) const;
  void File(httplib::Server& http, const std::string& url, const std::filesystem::path& path,
            const char* type) const;

  Result<std::shared_ptr<Session>> Start();
  std::shared_ptr<Session> Find(const std::string& id);
  // Sends one request line to the worker and gives its answer line; a worker
  // that has died or does not answer in time ends the session.
  Result<json> Exchange(Session& session, const json& request) {
    std::unique_lock<std::timed_mutex> lock;
    if (std::optional<json> refused = Take(session, lock, request.value("op", ""))) return *refused;
    return Send(session, request);
  }
  // Takes the session for one request of op: nothing when taken, else the
  // "busy" answer.
  static std::optional<json> Take(Session& session, std::unique_lock<std::timed_mutex>& lock,
                                  const std::string& op);
  // Exchange, the session taken.
  Result<json> Send(Session& session, const json& request);
  void Reap();
  void EndAll();

  void Answer(httplib::Response& response, const Result<json>& answer) const;

  const ServeOptions& options_;
  std::string self_;
  std::vector<std::string> global_args_;
  RequestPolicy policy_;
  std::filesystem::path root_;  // the sessions' folders live here
  std::mutex sessions_mutex_;
  std::map<std::string, std::shared_ptr<Session>> sessions_;
  std::atomic<bool> stopping_{false};
};

// Types that the HTTP library does not compress (it compresses text/*,
// application/javascript and application/json exactly): on loopback
// compression only costs time, and Brotli over Verovio's 7 MB takes seconds.
constexpr const char* kScript = "application/javascript; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";

void SendError(httplib::Response& response, int status, const std::string& message) {
  response.status = status;
  response.set_content(json{{"error", message}}.dump(), kJson);
}

httplib::Server::HandlerResponse Server::Check(const httplib::Request& request,
                                               httplib::Response& response) const {
  RequestFacts facts;
  facts.method = request.method;
  facts.path = request.path;
  facts.host = request.get_header_value("Host");
  facts.origin = request.get_header_value("Origin");
  facts.token = request.get_header_value("X-Fxhost-Token");
  if (request.has_header("Content-Length")) {
    facts.contentLength = ParseContentLength(request.get_header_value("Content-Length"));
    // A length that does not read is as good as none: refuse as too large.
    if (!facts.contentLength) facts.contentLength = policy_.maxBody + 1;
  }
  facts.chunked = request.has_header("Transfer-Encoding");
  const Verdict verdict = CheckRequest(facts, policy_);
  if (verdict.status == 0) return httplib::Server::HandlerResponse::Unhandled;
  SendError(response, verdict.status, verdict.reason);
  // The body is not read: the connection closes after the answer.
  response.set_header("Connection", "close");
  return httplib::Server::HandlerResponse::Handled;
}

void Server::File(httplib::Server& http, const std::string& url, const std::filesystem::path& path,
                  const char* type) const {
  http.Get(url, [path, type](const httplib::Request&, httplib::Response& response) {
    Result<std::string> bytes = ReadFileCapped(path.string(), kMaxScoreBytes, "a file of the page");
    if (!bytes)
      return SendError(response, 404, "the page's file " + path.filename().string() + " is missing");
    response.set_content(std::move(bytes).value(), type);
  });
}

void Server::Answer(httplib::Response& response, const Result<json>& answer) const {
  if (!answer) return SendError(response, 502, answer.error());
  if ((*answer)["event"] == "busy") return SendError(response, 409, (*answer)["message"].get<std::string>());
  if ((*answer)["event"] == "error") return SendError(response, 422, (*answer)["message"].get<std::string>());
  response.set_content(answer->dump(-1, ' ', false, json::error_handler_t::replace), kJson);
}

void Server::Routes(httplib::Server& http) {
  http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    return Check(request, response);
  });
  http.set_payload_max_length(policy_.maxBody);
  http.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
    response.set_header(
        "Content-Security-Policy",
        "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; img-src 'self' data: blob:; "
        "font-src 'self' data:; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("Cache-Control", "no-store");
  });

  // The page's files: a fixed list, so that no request names a file here.
  const std::filesystem::path web = options_.webDir;
  const std::filesystem::path modules = options_.modulesDir;
  File(http, "/", web / "index.html", "text/html; charset=utf-8");
  File(http, "/app.js", web / "app.js", kScript);
  File(http, "/dialog.js", web / "dialog.js", kScript);
  File(http, "/playback.js", web / "playback.js", kScript);
  File(http, "/selection.js", web / "selection.js", kScript);
  File(http, "/tempo_map.js", web / "tempo_map.js", kScript);
  File(http, "/history.js", web / "history.js", kScript);
  File(http, "/downloads.js", web / "downloads.js", kScript);
  File(http, "/style.css", web / "style.css", "text/css");
  File(http, "/verovio/verovio.mjs", modules / "verovio" / "dist" / "verovio.mjs", kScript);
  File(http, "/verovio/verovio-module.mjs", modules / "verovio" / "dist" / "verovio-module.mjs", kScript);

  http.Post("/api/session", [this](const httplib::Request&, httplib::Response& response) {
    Result<std::shared_ptr<Session>> session = Start();
    if (!session) return SendError(response, 503, session.error());
    Result<json> opened = Exchange(**session, json{{"op", "open"}});
    if (opened && (*opened)["event"] != "error") (*opened)["session"] = (*session)->id;
    Answer(response, opened);
  });
  http.Post("/api/open", [this](const httplib::Request& request, httplib::Response& response) {
    const std::shared_ptr<Session> session = Find(request.get_param_value("session"));
    if (!session) return SendError(response, 404, "no such session (it may have ended)");
    // The client names only the score's title; the file is the session's own.
    std::string name = request.get_param_value("name");
    if (name.empty() || name.size() > 200 || name.find_first_of("/\\") != std::string::npos)
      name = "the score";
    std::unique_lock<std::timed_mutex> lock;
    if (std::optional<json> refused = Take(*session, lock, "open")) return Answer(response, *refused);
    if (!session->ended.empty()) return SendError(response, 502, "this session has ended: " + session->ended);
    // A file of its own for each upload, so that the score the worker has
    // keeps its file when the new one does not open; the others go.
    const std::string file = "upload-" + RandomHex(8);
    const std::filesystem::path path = session->dir / file;
    if (const Status written = WriteFileReplacing(path.string(), request.body); !written) {
      return SendError(response, 500, "the upload could not be kept: " + written.error());
    }
    const Result<json> answer = Send(*session, json{{"op", "open"}, {"path", path.string()}, {"name", name}});
    const bool opened = answer && (*answer)["event"] == "opened";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(session->dir, ignored)) {
      const std::string other = entry.path().filename().string();
      if (other.rfind("upload-", 0) == 0 && (other == file) != opened)
        std::filesystem::remove(entry.path(), ignored);
    }
    Answer(response, answer);
  });
  // Run, act and download forward one request each to the worker.
  http.Post("/api/worker", [this](const httplib::Request& request, httplib::Response& response) {
    const json body = json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("session") || !body["session"].is_string() ||
        !body.contains("op") || !body["op"].is_string()) {
      return SendError(response, 400, "the body is a JSON object with a session and an op");
    }
    const std::string op = body["op"].get<std::string>();
    json forward{{"op", op}};
    if (op == "run") {
      forward["select"] = body.value("select", "");
      // Passed as sent: the worker refuses a part that is not text.
      if (body.contains("part")) forward["part"] = body["part"];
    } else if (op == "action") {
      forward["actions"] = body.value("actions", "");
    } else if (op != "cancel" && op != "engraving" && op != "undo" && op != "redo") {
      return SendError(response, 400, "no op '" + op + "' (run, action, cancel, engraving, undo, redo)");
    }
    const std::shared_ptr<Session> session = Find(body["session"].get<std::string>());
    if (!session) return SendError(response, 404, "no such session (it may have ended)");
    Answer(response, Exchange(*session, forward));
  });
  http.Get("/api/score", [this](const httplib::Request& request, httplib::Response& response) {
    const std::shared_ptr<Session> session = Find(request.get_param_value("session"));
    if (!session) return SendError(response, 404, "no such session (it may have ended)");
    const std::string format = request.get_param_value("format");
    Result<json> answer = Exchange(*session, json{{"op", "score"}, {"format", format}});
    if (!answer || (*answer)["event"] != "score") return Answer(response, answer);
    std::optional<std::string> bytes = FromBase64((*answer)["base64"].get<std::string>());
    if (!bytes) return SendError(response, 502, "the plug-in's worker gave the score in a form not base64");
    const std::string extension = format == "midi" ? "mid" : format;
    response.set_content(*bytes, format == "json"   ? kJson
                                 : format == "midi" ? "audio/midi"
                                                    : "application/octet-stream");
    response.set_header("Content-Disposition", "attachment; filename=\"score." + extension + "\"");
  });
  http.Post("/api/close", [this](const httplib::Request& request, httplib::Response& response) {
    const std::shared_ptr<Session> session = Find(request.get_param_value("session"));
    if (session) {
      // As when the server stops: an exchange in progress ends with its worker.
      session->Kill();
      std::lock_guard<std::timed_mutex> lock(session->mutex);
      session->End("closed by the page");
      std::lock_guard<std::mutex> table(sessions_mutex_);
      sessions_.erase(session->id);
    }
    response.set_content("{}", kJson);
  });
}

Result<std::shared_ptr<Session>> Server::Start() {
  std::lock_guard<std::mutex> lock(sessions_mutex_);
  if (stopping_) return Fail("the server is stopping");
  if (static_cast<int>(sessions_.size()) >= options_.maxSessions) {
    return Fail("already " + std::to_string(sessions_.size()) +
                " sessions are open, as many as this server takes; close one or try later");
  }
  auto session = std::make_shared<Session>();
  session->id = RandomHex(16);
  session->dir = root_ / session->id;
  std::error_code error;
  if (!std::filesystem::create_directory(session->dir, error)) {
    return Fail("cannot make the session's folder " + session->dir.string() + ": " + error.message());
  }
  std::filesystem::permissions(session->dir, std::filesystem::perms::owner_all, error);
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return Fail("cannot make a pipe for the worker");
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return Fail("cannot make a pipe for the worker");
  }
  std::vector<std::string> args{self_};
  args.insert(args.end(), global_args_.begin(), global_args_.end());
  args.insert(args.end(), {"worker", "--dir", session->dir.string()});
  if (!options_.score.empty()) args.insert(args.end(), {"--score", options_.score});
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The server's threads block the signals its own thread waits for; the
  // worker starts with none blocked and the default actions.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, self_.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in[0]);
  close(out[1]);
  session->toWorker = in[1];
  session->fromWorker = out[0];
  if (spawned != 0) {
    session->End("not started");
    return Fail(std::string("cannot start a worker: ") + std::strerror(spawned));
  }
  session->SetPid(pid);
  sessions_[session->id] = session;
  return session;
}

std::shared_ptr<Session> Server::Find(const std::string& id) {
  std::lock_guard<std::mutex> lock(sessions_mutex_);
  const auto found = sessions_.find(id);
  return found == sessions_.end() ? nullptr : found->second;
}

std::optional<json> Server::Take(Session& session, std::unique_lock<std::timed_mutex>& lock,
                                 const std::string& op) {
  // A second request of the session while the first is with the worker
  // would take the first one's answer, or wait as long as the worker may
  // take; it waits a moment and is then refused, the first going on.
  lock = std::unique_lock<std::timed_mutex>(session.mutex, std::chrono::seconds(1));
  if (!lock.owns_lock()) {
    return json{{"event", "busy"},
                {"message", "this session is busy with an earlier request; try again when it has answered"}};
  }
  // While the plug-in's dialog waits, the worker reads the next line as the
  // user's answer to it.
  if (session.ended.empty() && session.inDialog && op != "action" && op != "cancel") {
    lock.unlock();
    return json{{"event", "busy"}, {"message", "the plug-in's dialog is open: finish it or cancel it first"}};
  }
  return std::nullopt;
}

Result<json> Server::Send(Session& session, const json& request) {
  if (!session.ended.empty()) return Fail("this session has ended: " + session.ended);
  session.lastUsed = Clock::now();
  auto end = [&](const std::string& why) -> Result<json> {
    session.End(why);
    std::lock_guard<std::mutex> table(sessions_mutex_);
    sessions_.erase(session.id);
    return Fail("this session has ended: " + why + "; reload the page to start a new one");
  };
  // The worker's end, as its exit status tells it.
  auto died = [&]() -> Result<json> {
    std::string how = "the plug-in's worker process ended unexpectedly";
    if (const std::optional<int> status = session.Reap(std::chrono::seconds(2))) {
      if (WIFSIGNALED(*status)) how += " (signal " + std::to_string(WTERMSIG(*status)) + ")";
      if (WIFEXITED(*status)) how += " (exit status " + std::to_string(WEXITSTATUS(*status)) + ")";
    }
    return end(how);
  };
  std::string line = request.dump() + "\n";
  for (std::size_t sent = 0; sent < line.size();) {
    const ssize_t n = write(session.toWorker, line.data() + sent, line.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return died();
    sent += static_cast<std::size_t>(n);
  }
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(options_.workerTimeout));
  std::size_t newline;
  while ((newline = session.buffered.find('\n')) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      return end("the plug-in's worker did not answer within " +
                 std::to_string(static_cast<int>(options_.workerTimeout)) + " seconds and was stopped");
    }
    pollfd pollFd{session.fromWorker, POLLIN, 0};
    const int ready = poll(&pollFd, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char chunk[65536];
    const ssize_t n = read(session.fromWorker, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return died();
    session.buffered.append(chunk, static_cast<std::size_t>(n));
    if (session.buffered.size() > 4 * kMaxScoreBytes) return end("the plug-in's worker answered too much");
  }
  const std::string answer = session.buffered.substr(0, newline);
  session.buffered.erase(0, newline + 1);
  json parsed = json::parse(answer, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("event")) return end("the plug-in's worker answered nonsense");
  session.lastUsed = Clock::now();
  session.inDialog = parsed["event"] == "dialog";
  return parsed;
}

void Server::Reap() {
  const auto idle =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.idleMinutes * 60));
  std::vector<std::shared_ptr<Session>> ended;
  {
    std::lock_guard<std::mutex> lock(sessions_mutex_);
    for (auto it = sessions_.begin(); it != sessions_.end();) {
      std::unique_lock<std::timed_mutex> busy(it->second->mutex, std::try_to_lock);
      if (busy.owns_lock() && Clock::now() - it->second->lastUsed > idle) {
        it->second->End("it was idle too long");
        it = sessions_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void Server::EndAll() {
  std::map<std::string, std::shared_ptr<Session>> sessions;
  {
    std::lock_guard<std::mutex> lock(sessions_mutex_);
    stopping_ = true;
    sessions.swap(sessions_);
  }
  for (auto& [id, session] : sessions) {
    // A worker in the middle of an exchange is killed first, so the exchange ends.
    session->Kill();
    std::lock_guard<std::timed_mutex> lock(session->mutex);
    session->End("the server stopped");
  }
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

int Server::Run() {
  // Every thread started from here on blocks SIGINT and SIGTERM; one thread
  // waits for them and stops the server, so that the workers are ended and
  // the files removed.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fxhost-serve-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::cerr << "fxhost: serve: cannot make a folder for the sessions under " << pattern << "\n";
    return kExitUsage;
  }
  root_ = pattern;
  policy_.token = RandomHex(16);
  policy_.maxBody = kMaxScoreBytes;

  httplib::Server loopback;
  Routes(loopback);
  int port = options_.port;
  if (port == 0) {
    port = loopback.bind_to_any_port("127.0.0.1");
  } else if (!loopback.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "fxhost: serve: cannot listen on 127.0.0.1:" << options_.port
              << " (in use? choose another with --port)\n";
    std::filesystem::remove(root_);
    return kExitUsage;
  }
  std::vector<std::string> addresses{"127.0.0.1"};
  httplib::Server ipv6, extra;
  Routes(ipv6);
  // IPv6's loopback where the machine has one.
  if (ipv6.bind_to_port("::1", port)) addresses.push_back("::1");
  if (!options_.listen.empty()) {
    Routes(extra);
    if (!extra.bind_to_port(options_.listen.c_str(), port)) {
      std::cerr << "fxhost: serve: cannot listen on " << options_.listen << ":" << port << "\n";
      std::filesystem::remove(root_);
      return kExitUsage;
    }
    addresses.push_back(options_.listen);
    std::cerr
        << "fxhost: warning: serve listens on " << options_.listen
        << " as well: anyone who can reach it and learns the address with its token can run the plug-in "
           "here\n";
  }
  policy_.hosts = HostsFor(addresses, port);

  std::vector<std::thread> listeners;
  listeners.emplace_back([&] { loopback.listen_after_bind(); });
  if (ipv6.is_valid() && addresses.size() > 1 && addresses[1] == "::1")
    listeners.emplace_back([&] { ipv6.listen_after_bind(); });
  if (!options_.listen.empty()) listeners.emplace_back([&] { extra.listen_after_bind(); });

  std::mutex wakeMutex;
  std::condition_variable wake;
  std::thread reaper([&] {
    std::unique_lock<std::mutex> lock(wakeMutex);
    while (!stopping_) {
      wake.wait_for(lock, std::chrono::seconds(5));
      if (!stopping_) Reap();
    }
  });

  std::cout << "fxhost serve: open http://127.0.0.1:" << port << "/#token=" << policy_.token
            << " in your browser (Ctrl-C stops the server)\n"
            << std::flush;
  int signalNumber = 0;
  sigwait(&stopSignals, &signalNumber);
  std::cerr << "fxhost serve: stopping\n";
  loopback.stop();
  ipv6.stop();
  extra.stop();
  for (std::thread& listener : listeners) listener.join();
  EndAll();
  {
    std::lock_guard<std::mutex> lock(wakeMutex);
    wake.notify_all();
  }
  reaper.join();
  return kExitSuccess;
}

}  // namespace

void AddServeOptions(CLI::App& command, ServeOptions& options) {
  // The page and its packages as the build left them.
  if (options.webDir.empty()) options.webDir = FXHOST_WEB_DIR;
  if (options.modulesDir.empty()) options.modulesDir = FXHOST_NODE_MODULES_DIR;
  command.add_option("--port", options.port, "Port to listen on (0: any free one)")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  command.add_option("--score", options.score, "Score each new session opens; default: the demo score")
      ->check(FileName());
  command.add_option("--listen", options.listen,
                     "An address to listen on besides 127.0.0.1 and ::1 (others may then reach the plug-in)");
  command.add_option("--max-sessions", options.maxSessions, "Browser sessions at once")
      ->check(CLI::Range(1, 64))
      ->capture_default_str();
  command
      .add_option("--worker-timeout", options.workerTimeout, "Seconds a session's worker may take to answer")
      ->check(CLI::Range(0.1, 3600.0))
      ->capture_default_str();
  command.add_option("--idle-minutes", options.idleMinutes, "Minutes after which an unused session ends")
      ->check(CLI::Range(0.01, 10000.0))
      ->capture_default_str();
  command.add_option("--web", options.webDir, "Folder of the page")->capture_default_str();
  command.add_option("--node-modules", options.modulesDir, "Folder of the page's npm packages")
      ->capture_default_str();
}

int RunServe(const ServeOptions& options, const std::vector<std::string>& globalArgs) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::cerr << "fxhost: serve: cannot find this program's file for its workers: " << error.message()
              << "\n";
    return kExitUsage;
  }
  return Server(options, self.string(), globalArgs).Run();
}

}  // namespace fxhost::cli
