// Our stand-in for the base of the system's CoreFoundation framework: object
// references with reference counting under the create rule (whoever creates
// an object releases it). Only what this project calls is here.
#ifndef PLATFORM_CF_BASE_H
#define PLATFORM_CF_BASE_H

#include <cstdint>

#define FXPLATFORM_API extern "C" __attribute__((visibility("default")))

typedef long CFIndex;
typedef unsigned char Boolean;
typedef unsigned short UniChar;
typedef const void* CFTypeRef;

struct CFRange {
  CFIndex location;
  CFIndex length;
};
inline CFRange CFRangeMake(CFIndex location, CFIndex length) { return CFRange{location, length}; }

// Allocators: only the default one and the null one (which, given to a
// no-copy constructor, means "do not free the caller's buffer") exist.
typedef const struct FXCFAllocator* CFAllocatorRef;
FXPLATFORM_API const CFAllocatorRef kCFAllocatorDefault;
FXPLATFORM_API const CFAllocatorRef kCFAllocatorNull;

// Every object made by a Create function starts with a count of 1.
FXPLATFORM_API CFTypeRef CFRetain(CFTypeRef object);
// Drops one reference; the object is destroyed when the count reaches 0.
// Releasing null is a programming error, as on the real system; it is ignored here.
FXPLATFORM_API void CFRelease(CFTypeRef object);
FXPLATFORM_API CFIndex CFGetRetainCount(CFTypeRef object);

// Objects alive right now, over all kinds: lets tests prove that callers
// release what they create.
FXPLATFORM_API long FXPlatform_LiveObjectCount(void);

#endif  // PLATFORM_CF_BASE_H
