// How the glue hands texts over: into callers' UTF-16 buffers, out of
// platform strings, and in from callers' zero-terminated UTF-16.
#ifndef GLUE_UTF16_BUFFERS_H
#define GLUE_UTF16_BUFFERS_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cf_string.h"

// A platform string that is released when it goes out of scope.
struct CFStringReleaser {
  void operator()(CFStringRef string) const { CFRelease(string); }
};
using OwnedCFString = std::unique_ptr<const FXCFString, CFStringReleaser>;

// Copies n = min(capacity - 1, text length) units of text into buffer and
// sets buffer[n] to 0. A capacity of 0 or a null buffer writes nothing: there
// is no room even for the terminator.
void CopyToUtf16Buffer(std::u16string_view text, unsigned short* buffer, unsigned long capacity);

// The units of a platform string; none for null.
std::u16string StringUnits(CFStringRef string);

// The zero-terminated UTF-16 text as the platform reads it (a platform string
// made with CocoaGlue_GetStringFromUTF16); nothing for null.
std::optional<std::u16string> Utf16Text(const unsigned short* text);

#endif  // GLUE_UTF16_BUFFERS_H
