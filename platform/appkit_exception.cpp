#include "platform/appkit_exception.h"

#include <utility>

namespace appkit {

Exception::Exception(std::string name, std::string reason)
    : name_(std::move(name)), reason_(std::move(reason)), what_(name_ + ": " + reason_) {}

// Defined here, out of line, so that the type's identity lives in the
// platform library alone and a throw from one object matches a catch in another.
Exception::~Exception() = default;

const char* Exception::what() const noexcept { return what_.c_str(); }

void Exception::Raise() const { throw *this; }

Exception RangeException(std::string_view method, long index, long count) {
  std::string reason = std::string(method) + ": index " + std::to_string(index) + " beyond bounds ";
  reason += count > 0 ? "[0 .. " + std::to_string(count - 1) + "]" : std::string("for an empty list");
  return Exception(kRangeException, std::move(reason));
}

Exception UnrecognizedSelector(std::string_view className, std::string_view selector) {
  return Exception(kInvalidArgumentException, "-[" + std::string(className) + " " + std::string(selector) +
                                                  "]: unrecognized selector sent to instance");
}

}  // namespace appkit
