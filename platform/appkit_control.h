// Our stand-in's controls (class NSControl): views that hold a value the user
// changes, drawn in a font, enabled or not.
//
// A plain control holds its value as text. Its integer is the number the text
// starts with, read as the platform reads a string's integer: leading blanks
// skipped, an optional sign, then digits, whatever follows ignored; no digits
// read as 0; a number beyond the int range reads as that range's nearest end
// ("12abc" is 12, "abc" is 0). Its floating-point value is the leading decimal
// number in the same way (digits with an optional fraction; no exponent).
// Setting either writes the number as the text. Subclasses hold other values
// (a button its state, a slider its position) and say so.
#ifndef PLATFORM_APPKIT_CONTROL_H
#define PLATFORM_APPKIT_CONTROL_H

#include <string>
#include <string_view>

#include "platform/appkit_base.h"
#include "platform/appkit_font.h"
#include "platform/appkit_view.h"

namespace appkit {

class APPKIT_API Control : public View {
 public:
  explicit Control(const Rect& frame);

  virtual int IntValue() const;
  virtual void SetIntValue(int value);
  virtual double DoubleValue() const;
  virtual void SetDoubleValue(double value);
  virtual std::u16string StringValue() const { return text_; }
  virtual void SetStringValue(std::u16string_view text) { text_.assign(text); }

  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font) { font_ = font; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 protected:
  Control(const Class& cls, const Rect& frame);

 private:
  std::u16string text_;
  Font font_ = Font::SystemFont();
  bool enabled_ = true;
};

// The integer and the floating-point value a text holds, by the rules above.
APPKIT_API int LeadingInteger(std::u16string_view text);
APPKIT_API double LeadingNumber(std::u16string_view text);
// The text a control shows for a floating-point value: the shortest decimal
// form that reads back as the same value ("12.25", "-3", "1e+300").
APPKIT_API std::u16string NumberText(double value);

}  // namespace appkit

#endif  // PLATFORM_APPKIT_CONTROL_H
