// Our stand-in's controls that hold a number within a range: sliders (class
// NSSlider) and steppers (class NSStepper, the pair of little arrows beside a
// field). Their value is a floating-point number kept within the minimum and
// maximum; the integer value is that number truncated toward zero, and
// setting either keeps the value within the range.
#ifndef PLATFORM_APPKIT_RANGE_CONTROLS_H
#define PLATFORM_APPKIT_RANGE_CONTROLS_H

#include "platform/appkit_control.h"

namespace appkit {

// What sliders and steppers share; not a class of the framework of its own.
class APPKIT_API RangeControl : public Control {
 public:
  double MinValue() const { return min_; }
  double MaxValue() const { return max_; }
  // Sets both ends (max below min is taken as min) and keeps the value within them.
  void SetRange(double min, double max);

  int IntValue() const override;
  void SetIntValue(int value) override { SetDoubleValue(value); }
  double DoubleValue() const override { return value_; }
  // NaN leaves the value as it is.
  void SetDoubleValue(double value) override;

 protected:
  RangeControl(const Class& cls, const Rect& frame, double min, double max);

 private:
  double min_;
  double max_;
  double value_;
};

class APPKIT_API Slider : public RangeControl {
 public:
  // A slider from min to max, at min.
  Slider(const Rect& frame, double min, double max);
};

class APPKIT_API Stepper : public RangeControl {
 public:
  // A stepper from min to max that steps by increment, at min.
  Stepper(const Rect& frame, double min, double max, double increment = 1);
  double Increment() const { return increment_; }
  // One click on an arrow: the value plus (up) or minus the increment, kept in the range.
  void Step(bool up) { SetDoubleValue(DoubleValue() + (up ? increment_ : -increment_)); }

 private:
  double increment_;
};

}  // namespace appkit

#endif  // PLATFORM_APPKIT_RANGE_CONTROLS_H
