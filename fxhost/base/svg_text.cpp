/*
 * Turns text and numbers into SVG: the markup characters <, >, & and " are escaped, and numbers
 * are written with one decimal.
 */
#include "fxhost/base/svg_text.h"

#include <cstdio>

namespace fxhost {

std::string SvgEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string SvgNumber(double value) {
  char text[32];
  // For example, 3.14159 becomes "3.1".
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace fxhost
