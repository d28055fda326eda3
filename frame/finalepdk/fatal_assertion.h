// The plug-in's one fatal assertion: a check on a programming error of a
// caller, which no host or user input can bring about. It writes what failed
// to the system log and ends the process, as a failed assertion does.
#ifndef FRAME_FINALEPDK_FATAL_ASSERTION_H
#define FRAME_FINALEPDK_FATAL_ASSERTION_H

namespace fxpdk {

// Logs "Assertion failed: <expression>, function <function>, source <source>"
// and aborts.
[[noreturn]] void FailAssertion(const char* expression, const char* source, const char* function) noexcept;

}  // namespace fxpdk

#endif  // FRAME_FINALEPDK_FATAL_ASSERTION_H
