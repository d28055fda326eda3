// Our stand-in for CoreFoundation strings and data: immutable UTF-16 strings
// made from 8-bit text (UTF-8 or Mac OS Roman) or from UTF-16 units, and the
// byte blocks of their external representation.
#ifndef PLATFORM_CF_STRING_H
#define PLATFORM_CF_STRING_H

#include "platform/cf_base.h"

typedef const struct FXCFString* CFStringRef;
typedef const struct FXCFData* CFDataRef;
typedef std::uint32_t CFStringEncoding;

constexpr CFStringEncoding kCFStringEncodingMacRoman = 0;
constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;
constexpr CFStringEncoding kCFStringEncodingUTF16LE = 0x14000100;

// A string from zero-terminated 8-bit text. Null when the text is not valid in
// the encoding (UTF-8 is decoded strictly: overlong forms, surrogates, values
// above U+10FFFF and truncated sequences are invalid) or the encoding is unknown.
// Only UTF-8 and Mac OS Roman are 8-bit encodings; UTF-16LE yields null here.
FXPLATFORM_API CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* text,
                                                     CFStringEncoding encoding);
// A string from numBytes bytes in the encoding (UTF-16LE too); null on invalid
// input. isExternalRepresentation is accepted and has no effect here.
FXPLATFORM_API CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const std::uint8_t* bytes,
                                                   CFIndex numBytes, CFStringEncoding encoding,
                                                   Boolean isExternalRepresentation);
// A string holding a copy of numChars UTF-16 units.
FXPLATFORM_API CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars,
                                                        CFIndex numChars);
// A string that reads the caller's units in place. With kCFAllocatorNull as
// the deallocator the caller keeps ownership of the buffer and must keep it
// alive as long as the string. With any other deallocator the string takes
// the buffer over and frees it with free() when it is destroyed, so the buffer
// must then come from malloc.
FXPLATFORM_API CFStringRef CFStringCreateWithCharactersNoCopy(CFAllocatorRef alloc, const UniChar* chars,
                                                              CFIndex numChars,
                                                              CFAllocatorRef contentsDeallocator);
// Length in UTF-16 units (0 for a null string).
FXPLATFORM_API CFIndex CFStringGetLength(CFStringRef string);
// 0 for an index outside the string.
FXPLATFORM_API UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index);
// Copies the units of range into buffer; a range that is not wholly inside
// the string copies nothing.
FXPLATFORM_API void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);
// The string's bytes in the encoding. Characters the encoding cannot hold
// become lossByte; with lossByte 0 such a string yields null. A surrogate
// pair is one character and so one loss byte; an unpaired surrogate is lost in
// UTF-8 and Mac OS Roman alike. UTF-16LE carries every unit, without a byte
// order mark.
FXPLATFORM_API CFDataRef CFStringCreateExternalRepresentation(CFAllocatorRef alloc, CFStringRef string,
                                                              CFStringEncoding encoding,
                                                              std::uint8_t lossByte);
// Writes the string as zero-terminated 8-bit text of at most bufferSize bytes,
// terminator included. False, and nothing promised about buffer, when it does
// not fit or a character cannot be encoded (UTF-8 cannot hold an unpaired
// surrogate). Only UTF-8 and Mac OS Roman are written; other encodings fail.
FXPLATFORM_API Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize,
                                          CFStringEncoding encoding);

FXPLATFORM_API const std::uint8_t* CFDataGetBytePtr(CFDataRef data);
FXPLATFORM_API CFIndex CFDataGetLength(CFDataRef data);

#endif  // PLATFORM_CF_STRING_H
