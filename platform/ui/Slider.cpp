/*
 * Clamps and optionally rounds values through one helper, which the setters share; normalized
 * values are converted to the slider's range first.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace engine {

float Slider::Keep(float v) const {
  // Sorting the bounds keeps the clamp valid even while the minimum is above the maximum.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = Mathf::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(minValue_, maxValue_, value_); }

void Slider::SetValue(float v) {
  float kept = Keep(v);
  if (kept == value_) return;
  value_ = kept;
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Keep(v); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue_, maxValue_, t)); }

void Slider::SetMinValue(float v) {
  minValue_ = v;
  // Sets the current value again so a moved bound pulls it inside and listeners hear of it.
  SetValue(value_);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  SetValue(value_);
}

}  // namespace engine
