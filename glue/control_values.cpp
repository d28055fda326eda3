/*
 * Reads and writes the integer a control holds, measures text in a control's font and converts
 * platform strings for glue callers. Every control call goes through AsControl first, which is how
 * a non-control view comes to read 0 and ignore writes.
 */
#include "glue/control_values.h"

#include <optional>
#include <string>

#include "glue/utf16_buffers.h"
#include "platform/appkit_button.h"
#include "platform/appkit_control.h"
#include "platform/autorelease_pool.h"

namespace {

// The view as a control, or null when it is none.
appkit::Control* AsControl(appkit::View* view) {
  // The platform class check and the C++ cast must both succeed, or there is no control.
  if (view == nullptr || !view->IsKindOfClass(&appkit::classes::Control())) return nullptr;
  return dynamic_cast<appkit::Control*>(view);
}

bool IsButton(const appkit::View& view) { return view.IsKindOfClass(&appkit::classes::Button()); }

}  // namespace

int CocoaGlue_GetCtrlValue(appkit::View* control) {
  const appkit::Control* c = AsControl(control);
  if (c == nullptr) return 0;
  const int value = c->IntValue();
  // A button holding the platform's mixed state reads 2. Any other control's value is returned
  // unchanged.
  return IsButton(*c) && value == appkit::kMixedState ? kGlueMixedState : value;
}

void CocoaGlue_SetCtrlValue(appkit::View* control, int value) {
  appkit::Control* c = AsControl(control);
  if (c == nullptr) return;
  c->SetIntValue(IsButton(*c) && value == kGlueMixedState ? appkit::kMixedState : value);
}

int CocoaGlue_GetCtrlStringWidth(appkit::View* control, const unsigned short* text) {
  const appkit::Control* c = AsControl(control);
  // The text is converted before either null case is checked; a missing control or a null text
  // both give 0.
  const std::optional<std::u16string> units = Utf16Text(text);
  if (c == nullptr || !units) return 0;
  return appkit::TruncToInt32(c->GetFont().WidthOfText(*units));
}

CFStringRef CocoaGlue_StrIDFromInt(int n) {
  // For example, n = 128 gives "STR 128" and n = -5 gives "STR -5".
  const std::string text = "STR " + std::to_string(n);
  // Autoreleased, as the platform's formatted strings are.
  return static_cast<CFStringRef>(
      CFAutorelease(CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8)));
}

unsigned short* CocoaGlue_GetUTF16FromString(CFStringRef string, unsigned short* buffer,
                                             unsigned long capacity) {
  CopyToUtf16Buffer(StringUnits(string), buffer, capacity);
  return buffer;
}
