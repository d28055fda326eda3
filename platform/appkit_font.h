// Our stand-in's fonts: a name and a size in points, and the width a text
// takes when drawn in the font.
//
// There is no font rasteriser here, so widths follow one fixed metric: every
// character (a surrogate pair counts once) advances 0.6 of the point size,
// as in a monospaced face. A 13-point font draws "OK" 15.6 points wide.
#ifndef PLATFORM_APPKIT_FONT_H
#define PLATFORM_APPKIT_FONT_H

#include <string>
#include <string_view>

#include "platform/appkit_base.h"

namespace appkit {

class APPKIT_API Font {
 public:
  Font(std::string name, double pointSize);
  // The font controls use unless given another: "System" at 13 points.
  static Font SystemFont();

  const std::string& Name() const { return name_; }
  double PointSize() const { return point_size_; }

  // The advance of one character, as a fraction of the point size.
  static constexpr double kAdvancePerPoint = 0.6;
  // The width in points of the text drawn in this font on one line.
  double WidthOfText(std::u16string_view text) const;

 private:
  std::string name_;
  double point_size_;
};

}  // namespace appkit

#endif  // PLATFORM_APPKIT_FONT_H
