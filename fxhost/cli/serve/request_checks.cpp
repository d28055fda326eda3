/*
 * Decides whether the serve command answers a request before its body is read, and builds the Host
 * list the checks compare against. CheckRequest runs its checks in a fixed order and returns the
 * first failure as an HTTP status with a reason, or status 0 when all pass. HostsFor supplies
 * policy.hosts and ParseContentLength supplies contentLength.
 */
#include "fxhost/cli/serve/request_checks.h"

#include <algorithm>

#include "fxhost/base/concat.h"

namespace fxhost::cli {

namespace {

// Compares all of both, so that the time taken does not tell how much of a
// guessed token was right.
bool SameSecret(const std::string& given, const std::string& secret) {
  // A length mismatch sets a bit before the loop. The index is taken modulo the secret's size so
  // that a longer guess still reads only inside the secret, and the max with 1 keeps an empty
  // secret from causing a modulo by zero.
  unsigned char differ = given.size() == secret.size() ? 0 : 1;
  for (std::size_t i = 0; i < given.size(); ++i) {
    differ |= static_cast<unsigned char>(given[i] ^ secret[i % std::max<std::size_t>(secret.size(), 1)]);
  }
  // An empty secret matches nothing, so with no token set every /api/ call is refused.
  return differ == 0 && !secret.empty();
}

bool ChangesState(const std::string& method) { return method != "GET" && method != "HEAD"; }

}  // namespace

std::vector<std::string> HostsFor(const std::vector<std::string>& addresses, int port) {
  std::vector<std::string> hosts;
  hosts.reserve(addresses.size() + 1);
  const std::string suffix = Concat({":", std::to_string(port)});
  for (const std::string& address : addresses) {
    hosts.push_back(address.find(':') != std::string::npos ? Concat({"[", address, "]", suffix})
                                                           : Concat({address, suffix}));
  }
  hosts.push_back(Concat({"localhost", suffix}));
  return hosts;
}

Verdict CheckRequest(const RequestFacts& request, const RequestPolicy& policy) {
  if (request.method != "GET" && request.method != "HEAD" && request.method != "POST") {
    return {405, "method " + request.method + " is not served"};
  }
  if (std::find(policy.hosts.begin(), policy.hosts.end(), request.host) == policy.hosts.end()) {
    return {403, "Host '" + request.host + "' is not this server"};
  }
  if (ChangesState(request.method) &&
      std::find_if(policy.hosts.begin(), policy.hosts.end(), [&](const std::string& host) {
        return request.origin == "http://" + host;
      }) == policy.hosts.end()) {
    return {403, request.origin.empty() ? "a request that changes something must come from this server's page"
                                        : "Origin '" + request.origin + "' is not this server's page"};
  }
  if (request.path.rfind("/api/", 0) == 0 && !SameSecret(request.token, policy.token)) {
    return {403, request.token.empty() ? "the request has no token" : "the token is wrong"};
  }
  // A chunked body has no length to check against maxBody in advance, so it is refused outright. A
  // request with neither Content-Length nor chunking passes.
  if (request.chunked) return {411, "a body must say its length (Content-Length)"};
  if (request.contentLength && *request.contentLength > policy.maxBody) {
    return {413, "the body of " + std::to_string(*request.contentLength) + " bytes is larger than the " +
                     std::to_string(policy.maxBody) + " bytes a score may have"};
  }
  return {};
}

std::optional<std::uint64_t> ParseContentLength(const std::string& text) {
  // At most nineteen digits keeps the value below 2^64, so the sum never overflows. Signs, spaces
  // and other characters give nothing, and leading zeros are accepted.
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

}  // namespace fxhost::cli
