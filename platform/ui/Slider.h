#pragma once
// Slider: a value between minValue and maxValue, shown as a bar with a handle (the win
// popup's sweeping multiplier). The value is always kept in range: setting it, or moving a
// bound past it, brings it back inside. onValueChanged gets the new value whenever it
// changes through SetValue or a bound.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace engine {

template <class T>
class Reflection;

class Slider : public Behaviour {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Slider>& r);
  bool interactable = true;
  /// Rounds every value to a whole number.
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  float value() const { return value_; }
  /// Where the value lies between the bounds, 0..1.
  float normalizedValue() const;

  void SetMinValue(float v);
  void SetMaxValue(float v);
  /// Clamps into the bounds; calls onValueChanged if the kept value differs.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float t);

  /// Scene data may hold a value out of range; it is brought inside when the slider wakes.
  void Awake() override { SetValueWithoutNotify(value_); }

 private:
  float Keep(float v) const;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
};

}  // namespace engine
