// Our stand-in's text fields (class NSTextField): a control whose value is
// its text. An editable field takes typing; a field that is not editable is
// a static text, a label.
#ifndef PLATFORM_APPKIT_TEXT_FIELD_H
#define PLATFORM_APPKIT_TEXT_FIELD_H

#include <string>

#include "platform/appkit_control.h"

namespace appkit {

class APPKIT_API TextField : public Control {
 public:
  TextField(const Rect& frame, const std::u16string& text, bool editable);

  bool IsEditable() const { return editable_; }
  void SetEditable(bool editable) { editable_ = editable; }

 private:
  bool editable_;
};

}  // namespace appkit

#endif  // PLATFORM_APPKIT_TEXT_FIELD_H
