/*
 * Text helpers for SVG output: SvgEscape replaces four XML-special characters with entities, and
 * SvgNumber rounds a value to one decimal, printing 12.46 as '12.5'.
 */
#include "fxhost/cli/svg_text.h"

#include <cstdio>

namespace fxhost::cli {

std::string SvgEscape(const std::string& text) {
  std::string out;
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
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace fxhost::cli
