/*
 * Moves text between callers' UTF-16 buffers, platform strings and std::u16string; Utf16Text makes
 * a platform string from the caller's text, copies its units out, then lets the owner release it.
 */
#include "glue/utf16_buffers.h"

#include <algorithm>

#include "glue/window_glue.h"

void CopyToUtf16Buffer(std::u16string_view text, unsigned short* buffer, unsigned long capacity) {
  if (buffer == nullptr || capacity == 0) return;
  // The early return keeps capacity - 1 from wrapping; capacity 4 with "hello" copies "hel" and
  // puts the terminator at buffer[3].
  const std::size_t count = std::min<std::size_t>(capacity - 1, text.size());
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
}

std::u16string StringUnits(CFStringRef string) {
  std::u16string units(static_cast<std::size_t>(CFStringGetLength(string)), u'\0');
  if (!units.empty()) {
    CFStringGetCharacters(string, CFRangeMake(0, static_cast<CFIndex>(units.size())),
                          reinterpret_cast<UniChar*>(units.data()));
  }
  return units;
}

std::optional<std::u16string> Utf16Text(const unsigned short* text) {
  const OwnedCFString string(CocoaGlue_GetStringFromUTF16(text));
  if (string == nullptr) return std::nullopt;
  return StringUnits(string.get());
}
