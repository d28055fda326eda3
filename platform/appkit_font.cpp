#include "platform/appkit_font.h"

#include <utility>

namespace appkit {

Font::Font(std::string name, double pointSize) : name_(std::move(name)), point_size_(pointSize) {}

Font Font::SystemFont() { return Font("System", 13); }

double Font::WidthOfText(std::u16string_view text) const {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A high surrogate followed by a low one is one character.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
    }
    ++characters;
  }
  return static_cast<double>(characters) * kAdvancePerPoint * point_size_;
}

}  // namespace appkit
