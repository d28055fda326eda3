// Text in fxhost's SVG pictures: escaped for XML, numbers with one decimal.
#ifndef FXHOST_CLI_SVG_TEXT_H
#define FXHOST_CLI_SVG_TEXT_H

#include <string>

namespace fxhost::cli {

// The text with <, >, & and " escaped, for element text and attribute values.
std::string SvgEscape(const std::string& text);
// A coordinate with one decimal ("12.5").
std::string SvgNumber(double value);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_SVG_TEXT_H
