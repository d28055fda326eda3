#include "fxhost/formats/musicxml/tempo_value.h"

#include <cmath>
#include <cstdio>

namespace fxhost::musicxml {

std::int64_t RealTempoFromQuartersPerMinute(const Fraction& qpm) {
  return RealTempoFromQuarters(qpm.numerator(), qpm.denominator());
}

std::string QuartersPerMinuteText(std::int32_t realTempo) {
  // The reals of one value span [q(real), q(real + 1)); aim at the middle.
  const double middle = QuartersPerMinute(realTempo + 0.5);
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

}  // namespace fxhost::musicxml
