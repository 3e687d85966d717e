#pragma once
// Scalar helpers in the engine's conventions: angles in degrees unless a name says radians.
#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Interpolates with t clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to 0..1; 0 when a == b.
inline float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
/// Wraps t into [0, length).
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// Shortest signed difference between two angles, in -180..180.
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  return MoveTowards(current, current + DeltaAngle(current, target), maxDelta);
}
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

// Transcendental functions, always computed by the C library when the game runs. A compiler
// may work out a call whose argument it knows at build time, each compiler in its own way
// (GCC exactly, Clang through the build machine's double functions), and the last bit of
// the result may then differ from the library's: the game state must not depend on the
// compiler. Defined in Mathf.cpp, which is never batched with its callers, so no call is
// folded. Angles in radians; results as the float functions of <cmath>.
float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float Asin(float v);  // -pi/2..pi/2; NaN outside -1..1
float Acos(float v);  // 0..pi; NaN outside -1..1
float Atan2(float y, float x);
float Exp(float v);
float Pow(float base, float exponent);
float Hypot(float x, float y);

}  // namespace engine::Mathf
