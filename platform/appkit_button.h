// Our stand-in's buttons (class NSButton): push buttons, check boxes
// ("switches") and radio buttons, with a title and a state. The state is 1
// (on), 0 (off) or -1 (mixed); a button's integer value is its state.
//
// Setting the value (or the state) to 0 turns the button off, to -1 puts it
// into the mixed state when it allows one and turns it on otherwise, and to
// anything else turns it on. A click is what the user does: a push button
// keeps its state, a check box steps to its next state (off, on, then mixed
// when it allows one), a radio button turns on; radio buttons of one group are
// kept exclusive by whoever groups them, not by the button.
#ifndef PLATFORM_APPKIT_BUTTON_H
#define PLATFORM_APPKIT_BUTTON_H

#include <string>
#include <string_view>

#include "platform/appkit_control.h"

namespace appkit {

enum class ButtonType { kMomentaryPush, kSwitch, kRadio };

constexpr int kOffState = 0;
constexpr int kOnState = 1;
constexpr int kMixedState = -1;

class APPKIT_API Button : public Control {
 public:
  Button(const Rect& frame, std::u16string title, ButtonType type = ButtonType::kMomentaryPush);

  ButtonType Type() const { return type_; }
  const std::u16string& Title() const { return title_; }
  void SetTitle(std::u16string_view title);
  // "\r" marks the default button, which Return presses.
  const std::u16string& KeyEquivalent() const { return key_equivalent_; }
  void SetKeyEquivalent(std::u16string_view key);

  int State() const { return state_; }
  void SetState(int state);
  bool AllowsMixedState() const { return allows_mixed_; }
  void SetAllowsMixedState(bool allows) { allows_mixed_ = allows; }
  void Click();

  int IntValue() const override { return state_; }
  void SetIntValue(int value) override { SetState(value); }
  double DoubleValue() const override { return state_; }
  void SetDoubleValue(double value) override;

 protected:
  Button(const Class& cls, const Rect& frame, std::u16string title, ButtonType type);

 private:
  std::u16string title_;
  std::u16string key_equivalent_;
  ButtonType type_;
  int state_ = kOffState;
  bool allows_mixed_ = false;
};

}  // namespace appkit

#endif  // PLATFORM_APPKIT_BUTTON_H
