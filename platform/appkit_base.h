// The base of our stand-in for the system's window framework (AppKit): the
// export marker of its C++ interface and the geometry that screens and windows
// share. Everything of the stand-in lives in namespace appkit.
//
// Geometry follows the platform's global screen space: points held as double,
// origin at the bottom-left corner of the menu-bar screen, x growing to the
// right, y growing upward. A rectangle is its bottom-left corner and its size.
#ifndef PLATFORM_APPKIT_BASE_H
#define PLATFORM_APPKIT_BASE_H

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

// The platform library hides its symbols by default; the stand-in's classes
// and functions are part of its interface and so carry this marker. Exception
// types must be visible too, so that a throw in one object is caught in another.
#define APPKIT_API __attribute__((visibility("default")))

namespace appkit {

// The platform's marker for "no index": the largest long.
constexpr long kNotFound = LONG_MAX;

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  Point origin;
  Size size;

  double MinX() const { return origin.x; }
  double MinY() const { return origin.y; }
  double MaxX() const { return origin.x + size.width; }
  double MaxY() const { return origin.y + size.height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Truncation toward zero into 32 bits, as integer coordinates are taken from
// the platform's doubles. Values beyond the range saturate (NaN gives 0)
// instead of converting out of range.
inline std::int32_t TruncToInt32(double value) {
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(value)) return 0;
  if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

inline Rect MakeRect(double x, double y, double width, double height) {
  return Rect{Point{x, y}, Size{width, height}};
}

// Whether the rectangle holds the point, by the platform's rule: the left and
// bottom edges belong to it, the right and top edges to whatever lies beyond,
// so that screens side by side never both claim a point on their shared edge.
// A rectangle of no width or height holds no point.
inline bool PointInRect(const Point& point, const Rect& rect) {
  return point.x >= rect.MinX() && point.x < rect.MaxX() && point.y >= rect.MinY() && point.y < rect.MaxY();
}

}  // namespace appkit

#endif  // PLATFORM_APPKIT_BASE_H
