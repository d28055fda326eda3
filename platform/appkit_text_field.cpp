/*
 * Builds a text field of the text-field class, holding its initial text and editability.
 */
#include "platform/appkit_text_field.h"

namespace appkit {

TextField::TextField(const Rect& frame, const std::u16string& text, bool editable)
    : Control(classes::TextField(), frame), editable_(editable) {
  SetStringValue(text);
}

}  // namespace appkit
