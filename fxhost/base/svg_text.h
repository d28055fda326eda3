// Text in fxhost's SVG pictures (the tempo plot, the layout picture, the
// dialog picture): escaped for XML, numbers with one decimal.
#ifndef FXHOST_BASE_SVG_TEXT_H
#define FXHOST_BASE_SVG_TEXT_H

#include <string>
#include <string_view>

#include "fxhost/base/export.h"

namespace fxhost {

// The text with <, >, & and " escaped, for element text and attribute values.
FXHOST_API std::string SvgEscape(std::string_view text);
// A coordinate with one decimal ("12.5").
FXHOST_API std::string SvgNumber(double value);

}  // namespace fxhost

#endif  // FXHOST_BASE_SVG_TEXT_H
