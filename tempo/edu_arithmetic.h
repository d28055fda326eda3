// Sums and differences of the host's 32-bit EDU values. A faulty host can hand
// over durations and positions whose sum does not fit in 32 bits; the result
// then wraps around as the host's own 32-bit arithmetic does, instead of being
// undefined behaviour in the plug-in.
#ifndef TEMPO_EDU_ARITHMETIC_H
#define TEMPO_EDU_ARITHMETIC_H

#include <cstdint>

inline std::int32_t EduAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t EduSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

#endif  // TEMPO_EDU_ARITHMETIC_H
