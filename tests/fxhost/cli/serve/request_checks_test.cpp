// fxhost serve's checks of a request, as a browser, another site's page or a
// program on the machine could send it.
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fxhost/cli/serve/request_checks.h"

namespace {

using fxhost::cli::CheckRequest;
using fxhost::cli::HostsFor;
using fxhost::cli::ParseContentLength;
using fxhost::cli::RequestFacts;
using fxhost::cli::RequestPolicy;

// The body-size cap; the cases sit exactly at it and one byte over it.
constexpr std::uint64_t kMax = 1000;

// The policy holds the token, the Host values built by HostsFor for port 8080, and the cap. The
// Localhost case shows that "localhost:8080" passes too, although only the two addresses are
// given.
RequestPolicy Policy() { return RequestPolicy{"0123abcd", HostsFor({"127.0.0.1", "::1"}, 8080), kMax}; }

// What the page sends: its Host, its Origin on a POST, the token.
RequestFacts PageRequest(const char* method, const char* path) {
  // Builds a request that passes every check, so each case can change a single field and see only
  // that check fail.
  RequestFacts r;
  r.method = method;
  r.path = path;
  r.host = "127.0.0.1:8080";
  // An Origin is sent only with POST: a GET without one passes, but a POST without one is refused.
  if (std::string(method) == "POST") r.origin = "http://127.0.0.1:8080";
  r.token = "0123abcd";
  return r;
}

// A status of 0 means the request is accepted; any other value is the HTTP status of the refusal.
struct Case {
  const char* name;
  RequestFacts request;
  int status;
};

// Takes the request by value so each case changes its own copy. Each captureless lambda converts
// to this function pointer.
RequestFacts With(RequestFacts r, void (*change)(RequestFacts&)) {
  change(r);
  return r;
}

class RequestCheck : public ::testing::TestWithParam<Case> {};

TEST_P(RequestCheck, AnswersWithStatus) {
  const Case& c = GetParam();
  const fxhost::cli::Verdict verdict = CheckRequest(c.request, Policy());
  EXPECT_EQ(verdict.status, c.status) << verdict.reason;
  // A reason is given exactly when the request is refused: an empty reason goes with status 0, and
  // a non-empty reason with any other status.
  EXPECT_EQ(verdict.reason.empty(), c.status == 0) << verdict.reason;
}

// A bad token, Host or Origin gives 403, a body over the cap 413, a chunked body 411 and a PUT
// 405. The token must match exactly: a changed last character, a prefix or one extra character is
// each refused. Only paths outside /api pass without it. An Origin of "null" counts as foreign.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestCheck,
    ::testing::Values(
        Case{"PageFile", PageRequest("GET", "/"), 0},
        // The page's own files come before it can know the token.
        Case{"PageFileWithoutToken",
             With(PageRequest("GET", "/app.js"), [](RequestFacts& r) { r.token.clear(); }), 0},
        Case{"ApiCall", PageRequest("POST", "/api/worker"), 0},
        Case{"ApiGet", PageRequest("GET", "/api/score"), 0},
        Case{"Ipv6Loopback",
             With(PageRequest("POST", "/api/worker"),
                  [](RequestFacts& r) { r.host = "[::1]:8080", r.origin = "http://[::1]:8080"; }),
             0},
        Case{"Localhost",
             With(PageRequest("POST", "/api/worker"),
                  [](RequestFacts& r) { r.host = "localhost:8080", r.origin = "http://localhost:8080"; }),
             0},
        Case{"NoToken", With(PageRequest("POST", "/api/worker"), [](RequestFacts& r) { r.token.clear(); }),
             403},
        Case{"WrongToken",
             With(PageRequest("GET", "/api/score"), [](RequestFacts& r) { r.token = "0123abce"; }), 403},
        Case{"TokenPrefix", With(PageRequest("GET", "/api/score"), [](RequestFacts& r) { r.token = "0123"; }),
             403},
        Case{"TokenLonger", With(PageRequest("GET", "/api/score"), [](RequestFacts& r) { r.token += "0"; }),
             403},
        // A name of another site that resolves to this machine.
        Case{"ForeignHost",
             With(PageRequest("GET", "/"), [](RequestFacts& r) { r.host = "evil.example:8080"; }), 403},
        Case{"OtherPort", With(PageRequest("GET", "/"), [](RequestFacts& r) { r.host = "127.0.0.1:8081"; }),
             403},
        Case{"NoHost", With(PageRequest("GET", "/"), [](RequestFacts& r) { r.host.clear(); }), 403},
        Case{"ForeignOrigin",
             With(PageRequest("POST", "/api/session"),
                  [](RequestFacts& r) { r.origin = "http://evil.example"; }),
             403},
        Case{"OriginOfOtherPort",
             With(PageRequest("POST", "/api/session"),
                  [](RequestFacts& r) { r.origin = "http://127.0.0.1:9"; }),
             403},
        Case{"NoOriginOnPost",
             With(PageRequest("POST", "/api/session"), [](RequestFacts& r) { r.origin.clear(); }), 403},
        Case{"NullOrigin",
             With(PageRequest("POST", "/api/session"), [](RequestFacts& r) { r.origin = "null"; }), 403},
        Case{"BodyAtTheCap",
             With(PageRequest("POST", "/api/open"), [](RequestFacts& r) { r.contentLength = kMax; }), 0},
        Case{"BodyOverTheCap",
             With(PageRequest("POST", "/api/open"), [](RequestFacts& r) { r.contentLength = kMax + 1; }),
             413},
        Case{"ChunkedBody", With(PageRequest("POST", "/api/open"), [](RequestFacts& r) { r.chunked = true; }),
             411},
        Case{"OtherMethod", With(PageRequest("GET", "/api/score"), [](RequestFacts& r) { r.method = "PUT"; }),
             405}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A value of std::nullopt means the text must be refused.
struct Length {
  const char* name;
  const char* text;
  std::optional<std::uint64_t> value;
};

class ContentLength : public ::testing::TestWithParam<Length> {};

// Only plain decimal digits are read. An empty text, a sign, a trailing blank, a hex prefix or a
// number past 64 bits gives no value instead of a wrong one.
TEST_P(ContentLength, ReadsOnlyADecimalNumber) {
  EXPECT_EQ(ParseContentLength(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLength,
    ::testing::Values(Length{"Zero", "0", 0}, Length{"Number", "134217729", 134217729},
                      Length{"Empty", "", std::nullopt}, Length{"Sign", "-1", std::nullopt},
                      Length{"Space", "12 ", std::nullopt}, Length{"Hex", "0x10", std::nullopt},
                      // Past 64 bits a number would wrap to a small one.
                      Length{"Huge", "99999999999999999999", std::nullopt}),
    [](const ::testing::TestParamInfo<Length>& info) { return std::string(info.param.name); });

}  // namespace
