#include "fxhost/formats/musicxml/tempo_value.h"

#include <cmath>
#include <cstdio>

namespace fxhost::musicxml {

namespace {
constexpr std::int64_t kEduTimes4096 = std::int64_t{1024} * 4096;
// One quarter per minute is 1024 * 65536 / 60000 real tempo units.
constexpr double kRealPerQuarterPerMinute = 1024.0 * 65536.0 / 60000.0;
}  // namespace

std::int64_t RealTempoFromQuartersPerMinute(const Fraction& qpm) {
  const __int128 y = static_cast<__int128>(qpm.numerator()) * kEduTimes4096 /
                     (60 * static_cast<__int128>(qpm.denominator()));
  const __int128 real = y * 16 / 1000;
  constexpr __int128 kMax = std::int64_t{1} << 62;
  return static_cast<std::int64_t>(real > kMax ? kMax : real);
}

std::string QuartersPerMinuteText(std::int32_t realTempo) {
  // The reals of one value span [q(real), q(real + 1)); aim at the middle.
  const double middle = (realTempo + 0.5) / kRealPerQuarterPerMinute;
  std::int64_t scale = 1;
  for (int places = 0; places <= 6; ++places, scale *= 10) {
    const std::int64_t center = std::llround(middle * static_cast<double>(scale));
    for (std::int64_t candidate : {center, center - 1, center + 1}) {
      if (candidate <= 0) continue;
      if (RealTempoFromQuartersPerMinute(Fraction(candidate, scale)) != realTempo) continue;
      if (places == 0) return std::to_string(candidate);
      char text[48];
      std::snprintf(text, sizeof text, "%lld.%0*lld", static_cast<long long>(candidate / scale), places,
                    static_cast<long long>(candidate % scale));
      return text;
    }
  }
  // Not reached for a positive real tempo (four places always suffice).
  return std::to_string(middle);
}

double QuartersPerMinute(std::int32_t realTempo) { return realTempo / kRealPerQuarterPerMinute; }

}  // namespace fxhost::musicxml
