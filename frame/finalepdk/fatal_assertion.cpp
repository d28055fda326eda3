#include "frame/finalepdk/fatal_assertion.h"

#include <cstdlib>

#include "platform/appkit_log.h"

namespace fxpdk {

void FailAssertion(const char* expression, const char* source, const char* function) noexcept {
  try {
    appkit::Log("Assertion failed: %@, function %@, source %@", {expression, function, source});
  } catch (...) {
    // Without memory for the message the process ends all the same.
  }
  std::abort();
}

}  // namespace fxpdk
