// Where the host calls into the plug-in, no C++ exception may leave: the host
// is not C++ and cannot unwind through its own frames. The plug-in's code
// throws nothing of its own, but the platform's object constructors report
// an allocation failure as std::bad_alloc. Each function the host calls runs
// its body through AtHostBoundary, which turns such an escape into the
// function's failure result.
#ifndef FRAME_FINALEPDK_HOST_BOUNDARY_H
#define FRAME_FINALEPDK_HOST_BOUNDARY_H

namespace fxpdk {

// body(), or failure when body ends by an exception.
template <typename Result, typename Body>
Result AtHostBoundary(Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// For bodies without a result: an escaping exception ends the body, nothing more.
template <typename Body>
void AtHostBoundary(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace fxpdk

#endif  // FRAME_FINALEPDK_HOST_BOUNDARY_H
