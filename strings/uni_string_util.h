// Operations on zero-terminated UTF-16 texts (arrays of unsigned short in the
// machine's byte order) that mirror the C library's 8-bit string functions,
// and the conversions between UTF-16 and 8-bit text (UTF-8 or Mac OS Roman).
//
// Units are handled one at a time: apart from UniChar_Utf32encode nothing
// checks, joins or repairs surrogate pairs. Nothing checks for null pointers
// or for room either; the caller provides the room each operation states.
//
// The encoding flag of CFString_encode and of the 8-bit UniChar_Utf16encode:
// 0 reads the text as UTF-8 and, when it is not valid UTF-8 as a whole, as
// Mac OS Roman; any other value tries Mac OS Roman first and UTF-8 second.
// Every other overload that takes 8-bit text converts it with flag 0 into a
// temporary UTF-16 text (never cut short: neither encoding yields more units
// than it has bytes) and then behaves exactly as its UTF-16 overload.
#ifndef STRINGS_UNI_STRING_UTIL_H
#define STRINGS_UNI_STRING_UTIL_H

#include "platform/cf_string.h"

class FinPIUniStringUtil {
 public:
  // Copies src with its terminator. Room: len(src) + 1.
  static unsigned short* UniChar_strcpy(unsigned short* dest, const unsigned short* src);
  static unsigned short* UniChar_strcpy(unsigned short* dest, const char* src);

  // Copies up to count units and then writes zeros: up to unit count - 1 when
  // src was shorter than count, else the single unit dest[count]. The result
  // is always terminated; dest[count] is left alone when src was shorter.
  // Room: count + 1.
  static unsigned short* UniChar_strncpy(unsigned short* dest, const unsigned short* src,
                                         unsigned long count);
  static unsigned short* UniChar_strncpy(unsigned short* dest, const char* src, unsigned long count);

  // Copies into a buffer of count units: at most count - 1 units of src, the
  // rest zero, always ending with dest[count - 1] = 0. count 0 writes nothing.
  static unsigned short* UniChar_SafeStrcpy(unsigned short* dest, const unsigned short* src,
                                            unsigned long count);
  static unsigned short* UniChar_SafeStrcpy(unsigned short* dest, const char* src, unsigned long count);

  // Appending: from dest's terminator on, then one terminating zero; no padding.
  static unsigned short* UniChar_strcat(unsigned short* dest, const char* src);
  static unsigned short* UniChar_strncat(unsigned short* dest, const unsigned short* src,
                                         unsigned long count);
  static unsigned short* UniChar_strncat(unsigned short* dest, const char* src, unsigned long count);
  // Appends ch as UniChar_Utf16encode writes it; ch 0 appends nothing. Room: len(dest) + 3.
  static unsigned short* UniChar_charcat(unsigned short* dest, unsigned int ch);
  // Appends value as printf's "%d" writes it. Room: len(dest) + 12.
  static unsigned short* UniChar_numcat(unsigned short* dest, int value);

  // Writes ch as one unit (up to 0xFFFF, surrogate values included) or as a
  // surrogate pair, then a terminator. Values above 0x10FFFF are no code
  // points; they are written as U+FFFD so that no unrelated pair appears.
  // Room: 3.
  static unsigned short* UniChar_Utf16encode(unsigned short* dest, unsigned int ch);

  static unsigned long UniChar_strlen(const unsigned short* s);

  // The difference a[i] - b[i] of the first differing units (as unsigned
  // 16-bit values), or 0. strncmp looks at positions 0 to count - 1 only.
  static int UniChar_strcmp(const unsigned short* a, const unsigned short* b);
  static int UniChar_strcmp(const unsigned short* a, const char* b);
  static int UniChar_strncmp(const unsigned short* a, const unsigned short* b, unsigned long count);
  static int UniChar_strncmp(const unsigned short* a, const char* b, unsigned long count);
  // As strcmp, but white space in both texts at the same position ends the
  // comparison as equal. White space: the POSIX set for units up to 0x7F, the
  // current locale's wide classification above.
  static int UniChar_strcmptok(const unsigned short* a, const unsigned short* b);

  // The first unit equal to ch (the terminator for ch 0), or null. Values
  // above 0xFFFF are never found, even when their surrogate pair is present.
  static unsigned short* UniChar_strchr(unsigned short* s, unsigned int ch);

  // The code point of the first character; 0xFFFFFFFF for a broken pair.
  static unsigned int UniChar_Utf32encode(const unsigned short* s);

  // Leading white space, an optional sign, decimal digits; 0 without digits.
  // Values beyond the result type's range saturate at its limits.
  static int UniChar_atoi(const unsigned short* s);
  static long UniChar_atol(const unsigned short* s);

  // UTF-16 to zero-terminated Mac OS Roman in at most size bytes with the
  // terminator. Characters Mac OS Roman lacks become '?'. All or nothing: a
  // text that does not fit yields the empty text; size 0 writes nothing.
  static char* UniChar_Nativeencode(char* dest, const unsigned short* src, unsigned long size);
  // UTF-16 to zero-terminated UTF-8, all or nothing as above; an unpaired
  // surrogate makes the conversion fail, which yields the empty text.
  static char* UniChar_Utf8encode(char* dest, const unsigned short* src, unsigned long size);
  // A new string from 8-bit text by the flag's order of encodings, or null.
  // The caller releases it.
  static CFStringRef CFString_encode(const char* src, short flag);
  // 8-bit text to UTF-16 in a buffer of count units with the terminator, cut
  // by units (a pair may be split); the empty text when no encoding fits.
  // count 0 writes nothing.
  static unsigned short* UniChar_Utf16encode(unsigned short* dest, const char* src, unsigned long count,
                                             short flag);
};

#endif  // STRINGS_UNI_STRING_UTIL_H
