// What every fuzz target shares: the entry point libFuzzer (or the corpus
// replay) calls, and the check that stops the run with a message when the
// code under test breaks one of the target's rules. A broken rule aborts, so
// that libFuzzer keeps the input as a finding and the replay test fails.
#ifndef FUZZ_FUZZ_CHECK_H
#define FUZZ_FUZZ_CHECK_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

[[noreturn]] inline void Broken(const char* rule, const std::string& detail, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: broken rule: %s\n%s\n", file, line, rule, detail.c_str());
  std::abort();
}

}  // namespace fuzz

// FUZZ_CHECK(condition, detail): detail (a std::string) says what was seen.
#define FUZZ_CHECK(condition, detail) \
  ((condition) ? static_cast<void>(0) : ::fuzz::Broken(#condition, (detail), __FILE__, __LINE__))

#endif  // FUZZ_FUZZ_CHECK_H
