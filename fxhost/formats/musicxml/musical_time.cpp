#include "fxhost/formats/musicxml/musical_time.h"

#include <numeric>

namespace fxhost::musicxml {

namespace {

// Every value a score needs fits well inside this; more is an absurd duration.
constexpr __int128 kLimit = std::int64_t{1} << 62;

Fraction Make(__int128 num, __int128 den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  __int128 a = num < 0 ? -num : num, b = den;
  while (b != 0) {
    const __int128 t = a % b;
    a = b;
    b = t;
  }
  if (a > 1) {
    num /= a;
    den /= a;
  }
  if (num > kLimit || num < -kLimit || den > kLimit) throw TimeOverflow();
  return Fraction(static_cast<std::int64_t>(num), static_cast<std::int64_t>(den));
}

__int128 FloorDiv(__int128 a, __int128 b) {  // b > 0
  __int128 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

}  // namespace

Fraction::Fraction(std::int64_t numerator, std::int64_t denominator) : num_(numerator), den_(denominator) {
  if (denominator <= 0) throw std::invalid_argument("a fraction's denominator must be positive");
  const std::int64_t g = std::gcd(num_, den_);
  if (g > 1) {
    num_ /= g;
    den_ /= g;
  }
}

Fraction Fraction::operator+(const Fraction& o) const {
  return Make(static_cast<__int128>(num_) * o.den_ + static_cast<__int128>(o.num_) * den_,
              static_cast<__int128>(den_) * o.den_);
}

Fraction Fraction::operator-(const Fraction& o) const {
  return Make(static_cast<__int128>(num_) * o.den_ - static_cast<__int128>(o.num_) * den_,
              static_cast<__int128>(den_) * o.den_);
}

Fraction Fraction::operator*(const Fraction& o) const {
  return Make(static_cast<__int128>(num_) * o.num_, static_cast<__int128>(den_) * o.den_);
}

Fraction Fraction::operator/(const Fraction& o) const {
  if (o.num_ == 0) throw std::invalid_argument("division by a zero fraction");
  return Make(static_cast<__int128>(num_) * o.den_, static_cast<__int128>(den_) * o.num_);
}

bool Fraction::operator<(const Fraction& o) const {
  return static_cast<__int128>(num_) * o.den_ < static_cast<__int128>(o.num_) * den_;
}

std::int64_t Fraction::Floor() const { return static_cast<std::int64_t>(FloorDiv(num_, den_)); }

std::int64_t Fraction::RoundHalfUp() const {
  return static_cast<std::int64_t>(
      FloorDiv(2 * static_cast<__int128>(num_) + den_, 2 * static_cast<__int128>(den_)));
}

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
    if (c < '0' || c > '9') return std::nullopt;
    ++digits;
    if (num == 0 && c == '0') {
      if (point) {
        if (den > std::int64_t{1} << 50) return std::nullopt;
        den *= 10;
      }
      continue;
    }
    if (++significant > 15) return std::nullopt;
    num = num * 10 + (c - '0');
    if (point) den *= 10;
  }
  if (digits == 0) return std::nullopt;
  return Fraction(negative ? -num : num, den);
}

std::int64_t QuartersToEdu(const Fraction& quarters) {
  return (quarters * Fraction::Whole(kEduPerQuarter)).RoundHalfUp();
}

Fraction EduToQuarters(std::int64_t edu) { return Fraction(edu, kEduPerQuarter); }

}  // namespace fxhost::musicxml
