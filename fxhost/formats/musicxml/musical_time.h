// Exact musical time for the importer: points and lengths counted in quarter
// notes as fractions, so that tuplets and changes of <divisions> add up
// without drift, and the one conversion to EDU (1024 a quarter) that rounds.
//
// Rounding rule: a time that is not a whole number of EDU (a triplet eighth
// is 341 1/3 EDU) is rounded to the nearest EDU, halves upward, once, where
// it is turned into EDU: the fractions are summed exactly first. A measure
// whose notes add up to a whole number of EDU (three triplet quarters make
// 2048) therefore keeps that exact length.
#ifndef FXHOST_FORMATS_MUSICXML_MUSICAL_TIME_H
#define FXHOST_FORMATS_MUSICXML_MUSICAL_TIME_H

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include "fxhost/base/export.h"

namespace fxhost::musicxml {

constexpr std::int64_t kEduPerQuarter = 1024;

// The most divisions a quarter that a file may give, read or written. Real
// scores use a few thousand at most; beyond this a division is far shorter
// than an EDU.
constexpr std::int64_t kMaxDivisions = 16'777'216;

// Thrown when a sum leaves the range a score can have; the importer reports
// it as an absurd duration at the place it was reading.
struct TimeOverflow : std::overflow_error {
  TimeOverflow() : std::overflow_error("musical time out of range") {}
};

// Numerator and denominator have 128 bits, so that sums over notes in many
// divisions (a measure whose notes change divisions through the primes 3 to
// 59 has a denominator of 72 bits) stay exact; every operation checks its
// bounds and throws TimeOverflow rather than wrap.
class FXHOST_API Fraction {
 public:
  constexpr Fraction() = default;
  Fraction(std::int64_t numerator, std::int64_t denominator);  // denominator > 0
  static Fraction Whole(std::int64_t n) { return Fraction(n, 1); }

  // TimeOverflow where the value does not fit 64 bits.
  std::int64_t numerator() const;
  std::int64_t denominator() const;
  bool IsZero() const { return num_ == 0; }
  bool IsInteger() const { return den_ == 1; }

  Fraction operator+(const Fraction& other) const;
  Fraction operator-(const Fraction& other) const;
  Fraction operator*(const Fraction& other) const;
  Fraction operator/(const Fraction& other) const;  // other not zero
  bool operator==(const Fraction& other) const { return num_ == other.num_ && den_ == other.den_; }
  bool operator<(const Fraction& other) const;
  bool operator<=(const Fraction& other) const { return !(other < *this); }
  bool operator>(const Fraction& other) const { return other < *this; }

  // floor(value), and the value rounded to the nearest integer, halves upward
  // (TimeOverflow past 64 bits).
  std::int64_t Floor() const;
  std::int64_t RoundHalfUp() const;

 private:
  struct Reduced {};
  Fraction(Reduced /*tag*/, __int128 numerator, __int128 denominator) : num_(numerator), den_(denominator) {}
  friend Fraction MakeFraction(__int128 num, __int128 den);

  __int128 num_ = 0;
  __int128 den_ = 1;
};

// A decimal number as MusicXML writes durations, tempos and counts: an
// optional sign, digits, an optional fraction ("12", "0.5", "-1.25", ".5").
// Empty for anything else, and for more than 15 significant digits.
FXHOST_API std::optional<Fraction> ParseDecimal(std::string_view text);

// Quarters to EDU, rounded as the header says.
FXHOST_API std::int64_t QuartersToEdu(const Fraction& quarters);
FXHOST_API Fraction EduToQuarters(std::int64_t edu);

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_MUSICAL_TIME_H
