/*
 * Exact rational arithmetic for musical time: each Fraction keeps its numerator and denominator in
 * 128-bit integers, reduced by their gcd with a positive denominator. Every product and sum is
 * checked and throws TimeOverflow on overflow, and MakeFraction also throws when a reduced
 * result's parts pass 2^100. ParseDecimal turns a decimal string into an exact Fraction.
 * QuartersToEdu and EduToQuarters convert between quarters and the host's EDU count at
 * kEduPerQuarter per quarter.
 */
#include "fxhost/formats/musicxml/musical_time.h"

#include <algorithm>
#include <cstdint>

namespace fxhost::musicxml {

namespace {

// Every value a score needs fits well inside this; more is an absurd duration.
constexpr __int128 kLimit = static_cast<__int128>(1) << 100;
// 10^18 still fits int64, so a denominator of at most a tenth of this can be multiplied by ten
// safely.
constexpr std::int64_t kMaxDecimalDenominator = 1'000'000'000'000'000'000;

__int128 Abs(__int128 v) { return v < 0 ? -v : v; }

__int128 Gcd(__int128 a, __int128 b) {
  a = Abs(a);
  b = Abs(b);
  while (b != 0) {
    const __int128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

__int128 Mul(__int128 a, __int128 b) {
  __int128 r = 0;
  if (__builtin_mul_overflow(a, b, &r)) throw TimeOverflow();
  return r;
}

__int128 Add(__int128 a, __int128 b) {
  __int128 r = 0;
  if (__builtin_add_overflow(a, b, &r)) throw TimeOverflow();
  return r;
}

// C++ division truncates toward zero, so a negative a with a remainder needs one step down:
// FloorDiv(-7, 2) gets -3 from division, then -4.
__int128 FloorDiv(__int128 a, __int128 b) {  // b > 0
  __int128 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

std::int64_t To64(__int128 v) {
  if (v > INT64_MAX || v < INT64_MIN) throw TimeOverflow();
  return static_cast<std::int64_t>(v);
}

// a/b < c/d for b, d > 0, by their continued fractions: no product can overflow.
bool Less(__int128 a, __int128 b, __int128 c, __int128 d) {
  for (;;) {
    const __int128 qa = FloorDiv(a, b), qc = FloorDiv(c, d);
    if (qa != qc) return qa < qc;
    const __int128 ra = a - qa * b, rc = c - qc * d;  // 0 <= r < denominator
    // A zero remainder makes a/b the whole number qa, so it is less only if c/d has a fractional
    // part left.
    if (ra == 0) return rc != 0;
    if (rc == 0) return false;
    // ra/b < rc/d exactly when d/rc < b/ra.
    a = d;
    const __int128 nb = rc;
    c = b;
    d = ra;
    b = nb;
  }
}

}  // namespace

Fraction MakeFraction(__int128 num, __int128 den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // Gcd(0, den) is den, so a zero result always comes out as 0/1.
  if (const __int128 g = Gcd(num, den); g > 1) {
    num /= g;
    den /= g;
  }
  // The limit is checked after cancelling, so a result that is large only before reduction is
  // still accepted.
  if (num > kLimit || num < -kLimit || den > kLimit) throw TimeOverflow();
  return Fraction(Fraction::Reduced{}, num, den);
}

Fraction::Fraction(std::int64_t numerator, std::int64_t denominator) : num_(numerator), den_(denominator) {
  if (denominator <= 0) throw std::invalid_argument("a fraction's denominator must be positive");
  const __int128 g = Gcd(num_, den_);
  if (g > 1) {
    num_ /= g;
    den_ /= g;
  }
}

std::int64_t Fraction::numerator() const { return To64(num_); }
std::int64_t Fraction::denominator() const { return To64(den_); }

Fraction Fraction::operator+(const Fraction& o) const {
  // Cross terms are scaled by the other denominator divided by the gcd, keeping products small:
  // 1/6 + 1/4 has g 2, giving (2 + 3)/12 = 5/12.
  const __int128 g = Gcd(den_, o.den_);
  return MakeFraction(Add(Mul(num_, o.den_ / g), Mul(o.num_, den_ / g)), Mul(den_ / g, o.den_));
}

Fraction Fraction::operator-(const Fraction& o) const {
  const __int128 g = Gcd(den_, o.den_);
  return MakeFraction(Add(Mul(num_, o.den_ / g), -Mul(o.num_, den_ / g)), Mul(den_ / g, o.den_));
}

Fraction Fraction::operator*(const Fraction& o) const {
  const __int128 g1 = std::max<__int128>(Gcd(num_, o.den_), 1), g2 = std::max<__int128>(Gcd(o.num_, den_), 1);
  return MakeFraction(Mul(num_ / g1, o.num_ / g2), Mul(den_ / g2, o.den_ / g1));
}

Fraction Fraction::operator/(const Fraction& o) const {
  if (o.num_ == 0) throw std::invalid_argument("division by a zero fraction");
  const __int128 g1 = std::max<__int128>(Gcd(num_, o.num_), 1), g2 = std::max<__int128>(Gcd(o.den_, den_), 1);
  // A negative divisor leaves a negative denominator here; MakeFraction moves the sign to the
  // numerator.
  return MakeFraction(Mul(num_ / g1, o.den_ / g2), Mul(den_ / g2, o.num_ / g1));
}

bool Fraction::operator<(const Fraction& o) const { return Less(num_, den_, o.num_, o.den_); }

std::int64_t Fraction::Floor() const { return To64(FloorDiv(num_, den_)); }

// Computes floor(n/d + 1/2): 5/2 gives floor(12/4) = 3, and -5/2 gives floor(-8/4) = -2.
std::int64_t Fraction::RoundHalfUp() const { return To64(FloorDiv(2 * num_ + den_, 2 * den_)); }

std::optional<Fraction> ParseDecimal(std::string_view text) {
  while (!text.empty() &&
         (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t num = 0, den = 1;
  int digits = 0, significant = 0;
  bool point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    // A second point fails here like any other non-digit; a lone "." or sign is refused below
    // because it has no digits.
    if (c < '0' || c > '9') return std::nullopt;
    ++digits;
    // Past 10^18 the denominator would leave its 64 bits: a value with
    // more places than that is no number a score writes.
    if (point) {
      if (den > kMaxDecimalDenominator / 10) return std::nullopt;
      den *= 10;
    }
    // Leading zeros are not counted as significant, so "0.000001" passes. The 15-digit cap keeps
    // num below 10^15, and "1.25" becomes 125/100, reduced to 5/4.
    if (num == 0 && c == '0') continue;
    if (++significant > 15) return std::nullopt;
    num = num * 10 + (c - '0');
  }
  if (digits == 0) return std::nullopt;
  return Fraction(negative ? -num : num, den);
}

std::int64_t QuartersToEdu(const Fraction& quarters) {
  // One third of a quarter is 1024/3, about 341.33, and rounds to 341 EDU.
  return (quarters * Fraction::Whole(kEduPerQuarter)).RoundHalfUp();
}

Fraction EduToQuarters(std::int64_t edu) { return Fraction(edu, kEduPerQuarter); }

}  // namespace fxhost::musicxml
