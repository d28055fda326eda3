// Our stand-in's platform exception: what the window framework raises when a
// call cannot be carried out. Like the real platform's exception it carries a
// name (the kind of failure) and a reason (a sentence for the log).
//
// It is a C++ exception type shared by the platform library, the plug-in and
// host programs; it is exported so that all of them agree on its identity.
#ifndef PLATFORM_APPKIT_EXCEPTION_H
#define PLATFORM_APPKIT_EXCEPTION_H

#include <exception>
#include <string>
#include <string_view>

#include "platform/appkit_base.h"

namespace appkit {

class APPKIT_API Exception : public std::exception {
 public:
  Exception(std::string name, std::string reason);
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  ~Exception() override;

  const std::string& Name() const { return name_; }
  const std::string& Reason() const { return reason_; }
  // "name: reason", for handlers that only know std::exception.
  const char* what() const noexcept override;

  // Throws a copy of this exception.
  [[noreturn]] void Raise() const;

 private:
  std::string name_;
  std::string reason_;
  std::string what_;
};

// The names of the exceptions the stand-in raises.
inline constexpr const char* kRangeException = "NSRangeException";
inline constexpr const char* kInvalidArgumentException = "NSInvalidArgumentException";

// What a call with an index outside 0 .. count - 1 raises: a kRangeException
// whose reason names the method ("-[NSMenu itemAtIndex:]"), the index and the range.
APPKIT_API Exception RangeException(std::string_view method, long index, long count);
// What a message to an object that has no such method raises: a
// kInvalidArgumentException "-[NSButton itemTitleAtIndex:]: unrecognized
// selector sent to instance".
APPKIT_API Exception UnrecognizedSelector(std::string_view className, std::string_view selector);

}  // namespace appkit

#endif  // PLATFORM_APPKIT_EXCEPTION_H
