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

}  // namespace appkit

#endif  // PLATFORM_APPKIT_EXCEPTION_H
