// Owning holders of one zero-terminated text, used as the temporaries of
// conversions between 8-bit text and UTF-16. Both always hold at least the
// terminator after construction, also for an empty or unconvertible text.
//
// The buffer base is inherited non-publicly: callers see only the text. It is
// protected rather than private so that a derived class can reach the buffer
// (its byte size in particular) without widening the public interface.
#ifndef STRINGS_VAR_STRING_H
#define STRINGS_VAR_STRING_H

#include "strings/var_len_struct.h"

class FinPIVarStringUtf16 : protected FinPIVarLenStruct<unsigned short, 0> {
 public:
  // The UTF-16 form of 8-bit text; flag 0 reads UTF-8 first and Mac OS Roman
  // as the fallback, any other value the reverse. text must not be null.
  FinPIVarStringUtf16(const char* text, short flag);
  ~FinPIVarStringUtf16() override;

  // Holds a copy of text (which may point into the held text) and returns the
  // held copy; null empties the object and returns null.
  unsigned short* SetString(const unsigned short* text);
  // The held text, or an empty text when nothing is held; never null.
  const unsigned short* GetString() const;
};

class FinPIVarString : protected FinPIVarLenStruct<char, 0> {
 public:
  // The 8-bit form of a UTF-16 text: Mac OS Roman ('?' for what it lacks)
  // when flag is non-zero, UTF-8 when flag is 0. A text that cannot be
  // converted gives the empty text. text must not be null.
  FinPIVarString(const unsigned short* text, short flag);
  ~FinPIVarString() override;

  // As FinPIVarStringUtf16::SetString, for 8-bit text.
  char* SetString(const char* text);
  const char* GetString() const;
};

#endif  // STRINGS_VAR_STRING_H
