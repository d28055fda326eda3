#include "strings/uni_string_util.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace {

using Util = FinPIUniStringUtil;

// Releases a CoreFoundation object when the scope ends, so that every path,
// an allocation failure included, gives back what it created.
struct CFReleaser {
  void operator()(CFTypeRef object) const { CFRelease(object); }
};
template <typename Ref>
using CFHolder = std::unique_ptr<std::remove_pointer_t<Ref>, CFReleaser>;

constexpr unsigned long kNoLimit = std::numeric_limits<unsigned long>::max();

// Sizes the platform takes as CFIndex; anything larger than a CFIndex can say
// is more room than any text needs anyway.
CFIndex AsIndex(unsigned long n) {
  return n > static_cast<unsigned long>(std::numeric_limits<CFIndex>::max())
             ? std::numeric_limits<CFIndex>::max()
             : static_cast<CFIndex>(n);
}

// The UTF-16 form of an 8-bit source, read UTF-8 first. A buffer of one unit
// per byte plus the terminator always suffices, so nothing is cut.
class ConvertedSource {
 public:
  explicit ConvertedSource(const char* src)
      : count_(std::strlen(src) + 1), units_(new unsigned short[count_]) {
    Util::UniChar_Utf16encode(units_.get(), src, count_, 0);
  }
  const unsigned short* get() const { return units_.get(); }

 private:
  std::size_t count_;
  std::unique_ptr<unsigned short[]> units_;
};

// Appends at most limit units of src after dest's text and terminates it.
unsigned short* Append(unsigned short* dest, const unsigned short* src, unsigned long limit) {
  unsigned short* out = dest + Util::UniChar_strlen(dest);
  for (unsigned long i = 0; i < limit && src[i] != 0; ++i) *out++ = src[i];
  *out = 0;
  return dest;
}

// The POSIX locale's space class for ASCII, so that a process locale cannot
// change how tokens split on plain text; wider units ask the current locale.
bool IsWhiteSpace(unsigned short unit) {
  if (unit <= 0x7F) return unit == ' ' || (unit >= '\t' && unit <= '\r');
  return std::iswspace(static_cast<wint_t>(unit)) != 0;
}

// The UTF-8 form of a UTF-16 text, for the number parsers. Four bytes per
// unit is more than any unit needs, so the conversion is never refused for room.
std::unique_ptr<char[]> ToUtf8Temporary(const unsigned short* s) {
  const unsigned long units = Util::UniChar_strlen(s);
  if (units > (kNoLimit - 1) / 4) throw std::bad_array_new_length();
  const unsigned long bytes = 4 * units + 1;
  std::unique_ptr<char[]> text(new char[bytes]);
  Util::UniChar_Utf8encode(text.get(), s, bytes);
  return text;
}

}  // namespace

unsigned short* FinPIUniStringUtil::UniChar_strcpy(unsigned short* dest, const unsigned short* src) {
  unsigned long i = 0;
  for (; src[i] != 0; ++i) dest[i] = src[i];
  dest[i] = 0;
  return dest;
}

unsigned short* FinPIUniStringUtil::UniChar_strcpy(unsigned short* dest, const char* src) {
  const ConvertedSource converted(src);
  return UniChar_strcpy(dest, converted.get());
}

unsigned short* FinPIUniStringUtil::UniChar_strncpy(unsigned short* dest, const unsigned short* src,
                                                    unsigned long count) {
  unsigned long i = 0;
  for (; i < count && src[i] != 0; ++i) dest[i] = src[i];
  if (i == count) {
    dest[count] = 0;
  } else {
    for (; i < count; ++i) dest[i] = 0;
  }
  return dest;
}

unsigned short* FinPIUniStringUtil::UniChar_strncpy(unsigned short* dest, const char* src,
                                                    unsigned long count) {
  const ConvertedSource converted(src);
  return UniChar_strncpy(dest, converted.get(), count);
}

unsigned short* FinPIUniStringUtil::UniChar_SafeStrcpy(unsigned short* dest, const unsigned short* src,
                                                       unsigned long count) {
  if (count == 0) return dest;  // no room, not even for the terminator
  UniChar_strncpy(dest, src, count - 1);
  dest[count - 1] = 0;
  return dest;
}

unsigned short* FinPIUniStringUtil::UniChar_SafeStrcpy(unsigned short* dest, const char* src,
                                                       unsigned long count) {
  const ConvertedSource converted(src);
  return UniChar_SafeStrcpy(dest, converted.get(), count);
}

unsigned short* FinPIUniStringUtil::UniChar_strcat(unsigned short* dest, const char* src) {
  const ConvertedSource converted(src);
  return Append(dest, converted.get(), kNoLimit);
}

unsigned short* FinPIUniStringUtil::UniChar_strncat(unsigned short* dest, const unsigned short* src,
                                                    unsigned long count) {
  return Append(dest, src, count);
}

unsigned short* FinPIUniStringUtil::UniChar_strncat(unsigned short* dest, const char* src,
                                                    unsigned long count) {
  const ConvertedSource converted(src);
  return Append(dest, converted.get(), count);
}

unsigned short* FinPIUniStringUtil::UniChar_charcat(unsigned short* dest, unsigned int ch) {
  unsigned short encoded[3];
  UniChar_Utf16encode(encoded, ch);
  return Append(dest, encoded, kNoLimit);
}

unsigned short* FinPIUniStringUtil::UniChar_numcat(unsigned short* dest, int value) {
  char digits[12];  // "-2147483648" and its terminator
  std::snprintf(digits, sizeof digits, "%d", value);
  return UniChar_strcat(dest, digits);
}

unsigned short* FinPIUniStringUtil::UniChar_Utf16encode(unsigned short* dest, unsigned int ch) {
  if (ch <= 0xFFFF) {
    dest[0] = static_cast<unsigned short>(ch);
    dest[1] = 0;
  } else if (ch <= 0x10FFFF) {
    dest[0] = static_cast<unsigned short>(0xD800 | ((ch - 0x10000) >> 10));
    dest[1] = static_cast<unsigned short>(0xDC00 | (ch & 0x3FF));
    dest[2] = 0;
  } else {
    dest[0] = 0xFFFD;
    dest[1] = 0;
  }
  return dest;
}

// A plain scan: reading past the terminator, as a vectorised scan would, is
// not worth an exemption from the address sanitizer for texts this short.
unsigned long FinPIUniStringUtil::UniChar_strlen(const unsigned short* s) {
  const unsigned short* p = s;
  while (*p != 0) ++p;
  return static_cast<unsigned long>(p - s);
}

int FinPIUniStringUtil::UniChar_strcmp(const unsigned short* a, const unsigned short* b) {
  return UniChar_strncmp(a, b, kNoLimit);
}

int FinPIUniStringUtil::UniChar_strcmp(const unsigned short* a, const char* b) {
  const ConvertedSource converted(b);
  return UniChar_strcmp(a, converted.get());
}

int FinPIUniStringUtil::UniChar_strncmp(const unsigned short* a, const unsigned short* b,
                                        unsigned long count) {
  for (unsigned long i = 0; i < count; ++i) {
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    if (a[i] == 0) return 0;
  }
  return 0;
}

int FinPIUniStringUtil::UniChar_strncmp(const unsigned short* a, const char* b, unsigned long count) {
  const ConvertedSource converted(b);
  return UniChar_strncmp(a, converted.get(), count);
}

int FinPIUniStringUtil::UniChar_strcmptok(const unsigned short* a, const unsigned short* b) {
  for (unsigned long i = 0;; ++i) {
    if (a[i] == 0 && b[i] == 0) return 0;
    if (IsWhiteSpace(a[i]) && IsWhiteSpace(b[i])) return 0;
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  }
}

unsigned short* FinPIUniStringUtil::UniChar_strchr(unsigned short* s, unsigned int ch) {
  if (ch > 0xFFFF) return nullptr;
  for (;; ++s) {
    if (*s == ch) return s;
    if (*s == 0) return nullptr;
  }
}

unsigned int FinPIUniStringUtil::UniChar_Utf32encode(const unsigned short* s) {
  const unsigned int u = s[0];
  if ((u & 0xFC00) == 0xDC00) return 0xFFFFFFFF;
  if ((u & 0xFC00) != 0xD800) return u;
  const unsigned int v = s[1];
  if ((v & 0xFC00) != 0xDC00) return 0xFFFFFFFF;
  return 0x10000 + ((u & 0x3FF) << 10) + (v & 0x3FF);
}

// The C library's atoi leaves out-of-range values undefined; strtol's
// saturation gives the same results in range and a defined one outside.
int FinPIUniStringUtil::UniChar_atoi(const unsigned short* s) {
  const std::unique_ptr<char[]> text = ToUtf8Temporary(s);
  const long value = std::strtol(text.get(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

long FinPIUniStringUtil::UniChar_atol(const unsigned short* s) {
  const std::unique_ptr<char[]> text = ToUtf8Temporary(s);
  return std::strtol(text.get(), nullptr, 10);
}

char* FinPIUniStringUtil::UniChar_Nativeencode(char* dest, const unsigned short* src, unsigned long size) {
  const CFIndex length = AsIndex(UniChar_strlen(src));
  const CFHolder<CFStringRef> wrapped(
      CFStringCreateWithCharactersNoCopy(kCFAllocatorDefault, src, length, kCFAllocatorNull));
  // The loss byte turns every character Mac OS Roman lacks into '?', so the
  // string read back from these bytes always encodes without failure.
  const CFHolder<CFDataRef> bytes(CFStringCreateExternalRepresentation(kCFAllocatorDefault, wrapped.get(),
                                                                       kCFStringEncodingMacRoman, '?'));
  const CFHolder<CFStringRef> roman(
      bytes == nullptr
          ? nullptr
          : CFStringCreateWithBytes(kCFAllocatorDefault, CFDataGetBytePtr(bytes.get()),
                                    CFDataGetLength(bytes.get()), kCFStringEncodingMacRoman, false));
  const bool written =
      roman != nullptr && CFStringGetCString(roman.get(), dest, AsIndex(size), kCFStringEncodingMacRoman);
  if (!written && size > 0) dest[0] = '\0';
  return dest;
}

char* FinPIUniStringUtil::UniChar_Utf8encode(char* dest, const unsigned short* src, unsigned long size) {
  const CFIndex length = AsIndex(UniChar_strlen(src));
  const CFHolder<CFStringRef> wrapped(
      CFStringCreateWithCharactersNoCopy(kCFAllocatorDefault, src, length, kCFAllocatorNull));
  const bool written =
      wrapped != nullptr && CFStringGetCString(wrapped.get(), dest, AsIndex(size), kCFStringEncodingUTF8);
  if (!written && size > 0) dest[0] = '\0';
  return dest;
}

CFStringRef FinPIUniStringUtil::CFString_encode(const char* src, short flag) {
  const CFStringEncoding first = flag == 0 ? kCFStringEncodingUTF8 : kCFStringEncodingMacRoman;
  const CFStringEncoding second = flag == 0 ? kCFStringEncodingMacRoman : kCFStringEncodingUTF8;
  CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, src, first);
  if (string == nullptr) string = CFStringCreateWithCString(kCFAllocatorDefault, src, second);
  return string;
}

unsigned short* FinPIUniStringUtil::UniChar_Utf16encode(unsigned short* dest, const char* src,
                                                        unsigned long count, short flag) {
  if (count == 0) return dest;
  const CFHolder<CFStringRef> string(CFString_encode(src, flag));
  if (string == nullptr) {
    dest[0] = 0;
    return dest;
  }
  const CFIndex n = std::min(CFStringGetLength(string.get()), AsIndex(count - 1));
  CFStringGetCharacters(string.get(), CFRangeMake(0, n), dest);
  dest[n] = 0;
  return dest;
}
