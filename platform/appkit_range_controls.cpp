/*
 * Keeps each slider's or stepper's value clamped to its minimum and maximum, and SetRange clamps
 * the existing value to the new range again.
 */
#include "platform/appkit_range_controls.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace appkit {

// Raising max to at least min keeps the bounds ordered, which std::clamp needs.
RangeControl::RangeControl(const Class& cls, const Rect& frame, double min, double max)
    : Control(cls, frame), min_(min), max_(std::max(min, max)), value_(min) {}

void RangeControl::SetRange(double min, double max) {
  min_ = min;
  max_ = std::max(min, max);
  value_ = std::clamp(value_, min_, max_);
}

// Clamps to the int range before truncating, so 1e12 gives INT_MAX and not an undefined
// conversion.
int RangeControl::IntValue() const { return static_cast<int>(std::clamp<double>(value_, INT_MIN, INT_MAX)); }

void RangeControl::SetDoubleValue(double value) {
  if (!std::isnan(value)) value_ = std::clamp(value, min_, max_);
}

Slider::Slider(const Rect& frame, double min, double max)
    : RangeControl(classes::Slider(), frame, min, max) {}

Stepper::Stepper(const Rect& frame, double min, double max, double increment)
    : RangeControl(classes::Stepper(), frame, min, max), increment_(increment) {}

}  // namespace appkit
