// What fxhost serve asks of every request before it reads the body: a Host
// that names this server (a page of another site that a DNS name led here
// is refused), the server's token on every call of the interface, the page's
// own Origin on every request that changes something, and a body no larger
// than a score may be, known from Content-Length before it is read.
#ifndef FXHOST_CLI_SERVE_REQUEST_CHECKS_H
#define FXHOST_CLI_SERVE_REQUEST_CHECKS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fxhost::cli {

struct RequestPolicy {
  std::string token;
  std::vector<std::string> hosts;  // the Host values that name this server: "127.0.0.1:8080", ...
  std::uint64_t maxBody = 0;
};

// What the checks read of a request (headers not sent are empty).
struct RequestFacts {
  std::string method;
  std::string path;
  std::string host;
  std::string origin;
  std::string token;  // the X-Fxhost-Token header
  std::optional<std::uint64_t> contentLength;
  bool chunked = false;
};

struct Verdict {
  int status = 0;  // 0: go on; else the HTTP status to answer with
  std::string reason;
};

// The Host values under which a server listening on these addresses and
// port is reached: the addresses (IPv6 ones in brackets) and "localhost".
std::vector<std::string> HostsFor(const std::vector<std::string>& addresses, int port);

// The interface lives under /api/; other paths are the page's own files.
Verdict CheckRequest(const RequestFacts& request, const RequestPolicy& policy);

// Content-Length as a number; nothing when it is not one (a client's
// header, so anything may come).
std::optional<std::uint64_t> ParseContentLength(const std::string& text);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_SERVE_REQUEST_CHECKS_H
