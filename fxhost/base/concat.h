// Strings joined by appending each piece in turn. GCC 12 at -O3 warns
// (-Wrestrict, falsely) of overlapping copies where a literal is put in front
// of a temporary string ("#" + std::to_string(n)); text built from such a
// front is written with Concat instead.
#ifndef FXHOST_BASE_CONCAT_H
#define FXHOST_BASE_CONCAT_H

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fxhost {

inline std::string Concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (std::string_view piece : pieces) text += piece;
  return text;
}

}  // namespace fxhost

#endif  // FXHOST_BASE_CONCAT_H
