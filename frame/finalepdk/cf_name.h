// A CoreFoundation string made from an 8-bit name (Mac OS Roman), as the
// bundle lookups ask for one, and released when it goes out of scope: also
// when the lookup between ends by an exception.
#ifndef FRAME_FINALEPDK_CF_NAME_H
#define FRAME_FINALEPDK_CF_NAME_H

#include "platform/cf_string.h"

namespace fxpdk {

class CFName {
 public:
  // May throw std::bad_alloc: the platform allocates the string.
  explicit CFName(const char* name)
      : string_(CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingMacRoman)) {}
  ~CFName() {
    if (string_ != nullptr) CFRelease(string_);
  }
  CFName(const CFName&) = delete;
  CFName& operator=(const CFName&) = delete;

  // Null when the name could not be converted.
  CFStringRef get() const { return string_; }

 private:
  CFStringRef string_;
};

}  // namespace fxpdk

#endif  // FRAME_FINALEPDK_CF_NAME_H
