#include "platform/core/Mathf.h"

#include <cmath>

// Kept out of unity batches (CMakeLists.txt): every argument here is a run-time value.
namespace engine::Mathf {

float Sin(float radians) { return std::sin(radians); }
float Cos(float radians) { return std::cos(radians); }
float Tan(float radians) { return std::tan(radians); }
float Asin(float v) { return std::asin(v); }
float Acos(float v) { return std::acos(v); }
float Atan2(float y, float x) { return std::atan2(y, x); }
float Exp(float v) { return std::exp(v); }
float Pow(float base, float exponent) { return std::pow(base, exponent); }
float Hypot(float x, float y) { return std::hypot(x, y); }

}  // namespace engine::Mathf
