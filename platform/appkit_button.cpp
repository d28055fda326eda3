#include "platform/appkit_button.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace appkit {

Button::Button(const Rect& frame, std::u16string title, ButtonType type)
    : Button(classes::Button(), frame, std::move(title), type) {}

Button::Button(const Class& cls, const Rect& frame, std::u16string title, ButtonType type)
    : Control(cls, frame), title_(std::move(title)), type_(type) {}

// Built anew rather than assigned in place: GCC 12 takes an in-place assign
// from a view of a short literal for an overlapping copy and warns.
void Button::SetTitle(std::u16string_view title) { title_ = std::u16string(title); }

void Button::SetKeyEquivalent(std::u16string_view key) { key_equivalent_ = std::u16string(key); }

void Button::SetState(int state) {
  if (state == kOffState) {
    state_ = kOffState;
  } else if (state == kMixedState && allows_mixed_) {
    state_ = kMixedState;
  } else {
    state_ = kOnState;
  }
}

void Button::SetDoubleValue(double value) {
  // As the integer the value truncates to; NaN counts as off.
  SetState(std::isnan(value) ? kOffState : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX)));
}

void Button::Click() {
  switch (type_) {
    case ButtonType::kMomentaryPush: break;
    case ButtonType::kRadio: state_ = kOnState; break;
    case ButtonType::kSwitch:
      state_ = state_ == kOffState ? kOnState : state_ == kOnState && allows_mixed_ ? kMixedState : kOffState;
      break;
  }
}

}  // namespace appkit
