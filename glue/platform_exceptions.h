// The glue's handling of platform exceptions, where it catches them (window
// titles and pop-up menus): the exception's name and reason go to the system
// log as "name reason", and the operation returns normally. Other exceptions
// pass through.
#ifndef GLUE_PLATFORM_EXCEPTIONS_H
#define GLUE_PLATFORM_EXCEPTIONS_H

#include <utility>

#include "platform/appkit_exception.h"

// Writes "name reason" to the system log.
void LogPlatformException(const appkit::Exception& exception);

// body's result, or fallback after logging a platform exception it raised.
template <class Body, class Result>
Result LoggingPlatformExceptions(Result fallback, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (const appkit::Exception& exception) {
    LogPlatformException(exception);
    return fallback;
  }
}

// The same for a body without a result.
template <class Body>
void LoggingPlatformExceptions(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const appkit::Exception& exception) {
    LogPlatformException(exception);
  }
}

#endif  // GLUE_PLATFORM_EXCEPTIONS_H
