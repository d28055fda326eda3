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

}  // namespace appkit
