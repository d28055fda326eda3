// The host's integer arithmetic: 32-bit sums, differences and products that
// wrap around as the host's own do, and 16-bit values taken from them. A
// faulty host can send numbers whose results do not fit; they then wrap
// instead of being undefined behaviour in the plug-in. Divisions truncate
// toward zero, as C++'s do.
#ifndef TOOLBOX_HOST_ARITHMETIC_H
#define TOOLBOX_HOST_ARITHMETIC_H

#include <cstdint>

namespace fxtoolbox {

inline std::int32_t Add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t Sub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t Mul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t Neg32(std::int32_t a) { return Sub32(0, a); }
// A number of a 16-bit field: the low 16 bits, signed.
inline std::int16_t Low16(std::int32_t a) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(a)); }

}  // namespace fxtoolbox

#endif  // TOOLBOX_HOST_ARITHMETIC_H
