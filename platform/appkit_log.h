// Our stand-in's system log. A message is made from a format whose "%@"
// placeholders take the given objects (here: texts) in order, and goes to
// standard error as one line behind a time stamp and the process's name and
// id. Tests read the log instead: while a LogCapture lives, messages go to it
// and nowhere else.
//
// Formats know two sequences: "%@" for the next object ("(null)" once the
// objects have run out) and "%%" for a percent sign. Any other character,
// a lone "%" included, stands for itself.
#ifndef PLATFORM_APPKIT_LOG_H
#define PLATFORM_APPKIT_LOG_H

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit_base.h"

namespace appkit {

// The message that format and objects make, without time stamp or line end.
APPKIT_API std::string FormatLogMessage(std::string_view format,
                                        std::initializer_list<std::string_view> objects);

// Writes the message to the system log.
APPKIT_API void Log(std::string_view format, std::initializer_list<std::string_view> objects = {});

// Collects every message logged while it lives, from any thread, in place of
// writing it out. Captures nest: the newest live one gets the messages, and
// when it ends the newest of those still alive takes over.
class APPKIT_API LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The messages so far, oldest first.
  std::vector<std::string> Messages() const;

 private:
  friend void Log(std::string_view, std::initializer_list<std::string_view>);
  std::vector<std::string> messages_;
};

}  // namespace appkit

#endif  // PLATFORM_APPKIT_LOG_H
