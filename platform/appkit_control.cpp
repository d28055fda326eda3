/*
 * Reads and writes a control's value as text. IntValue and DoubleValue parse the leading number of
 * StringValue, and the setters write the number's text through SetStringValue, so a subclass
 * overriding the string accessors changes what all four see. Both parsers share SkipToDigits for
 * blanks and the sign.
 */
#include "platform/appkit_control.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

namespace appkit {

namespace {

// Space, or tab through carriage return (tab, line feed, vertical tab, form feed, return).
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Skips blanks and an optional sign; true when the sign was '-'.
bool SkipToDigits(std::u16string_view text, std::size_t& i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) return text[i++] == u'-';
  return false;
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace

int LeadingInteger(std::u16string_view text) {
  std::size_t i = 0;
  const bool negative = SkipToDigits(text, i);
  // Counting stops one past the int range, so that nothing overflows.
  constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
  long long value = 0;
  // " 99999999999" stops growing at 2147483648; positive, it clamps to INT_MAX, and negative, it
  // is exactly INT_MIN.
  for (; i < text.size() && IsDigit(text[i]); ++i) value = std::min(value * 10 + (text[i] - u'0'), kLimit);
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double LeadingNumber(std::u16string_view text) {
  std::size_t i = 0;
  const bool negative = SkipToDigits(text, i);
  std::string digits;  // ASCII, for the standard conversion
  for (; i < text.size() && IsDigit(text[i]); ++i) digits += static_cast<char>(text[i]);
  // A point counts only with a digit after it: "12.x" reads as 12 and leaves the point unread.
  if (i + 1 < text.size() && text[i] == u'.' && IsDigit(text[i + 1])) {
    digits += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i) digits += static_cast<char>(text[i]);
  }
  if (digits.empty()) return 0.0;
  double value = 0.0;
  // digits holds only digits and at most one point, so the sign is applied afterwards; a failed
  // conversion leaves value at 0.
  std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  return negative ? -value : value;
}

std::u16string NumberText(double value) {
  char text[64];
  // to_chars without a precision gives the shortest text that reads back as the same value.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return Widen(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

Control::Control(const Rect& frame) : Control(classes::Control(), frame) {}

Control::Control(const Class& cls, const Rect& frame) : View(cls, frame) {}

int Control::IntValue() const { return LeadingInteger(StringValue()); }

void Control::SetIntValue(int value) { SetStringValue(Widen(std::to_string(value))); }

double Control::DoubleValue() const { return LeadingNumber(StringValue()); }

void Control::SetDoubleValue(double value) { SetStringValue(NumberText(value)); }

}  // namespace appkit
