/*
 * Small float value types for 2, 3 and 4 components, with component-wise arithmetic and the
 * geometry helpers built on it. The compound operators go through the binary ones, so both forms
 * give the same result. The normalizing, angle and projection helpers return a defined fallback
 * when a length is close to zero, whereas the division operators divide by whatever they are
 * given. Equality compares components exactly, so results reached by different calculations can
 * differ by rounding.
 */
#pragma once
// Vector2/3/4 in the left-handed convention: +x right, +y up, +z forward.
#include <cmath>

#include "platform/core/Mathf.h"

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only comparing lengths, but the limit must then be squared too: (3,
  // 4) gives 25, to be held against 5 * 5.
  float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const {
    float m = magnitude();
    // Vectors no longer than Epsilon give zero, so a caller cannot count on a result of length 1.
    return m > Mathf::Epsilon ? Vector2(x / m, y / m) : Vector2();
  }
  static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  /// The vector shortened to at most maxLength, direction kept.
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    float m = v.magnitude();
    // (6, 8) limited to 5 has m = 10 and becomes (3, 4). Shorter vectors come back untouched.
    return m > maxLength && m > 0 ? Vector2(v.x * maxLength / m, v.y * maxLength / m) : v;
  }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector2&) const = default;
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Explicit, so a 2D value does not silently become a 3D one lying in the z = 0 plane.
  constexpr explicit Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    return m > Mathf::Epsilon ? Vector3(x / m, y / m, z / m) : Vector3();
  }
  constexpr Vector2 xy() const { return {x, y}; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Left-handed: Cross(right, up) == forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // For right and up only the last term is left, 1 * 1 - 0 * 0 = 1, which is +z. Swapping the
    // arguments flips the sign, and parallel vectors give zero.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // A t outside 0..1 carries on along the line: from 0 to 10, 1.1 gives 11. Lerp clamps t first
  // and so stays between the ends.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // Returns target itself rather than a computed point, so repeated calls arrive exactly: from 0
    // to 10 in steps of 3 they give 3, 6, 9, 10.
    if (m <= maxDistance || m < Mathf::Epsilon) return target;
    return current + d * (maxDistance / m);
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
  }
  /// Unsigned angle between two directions, in degrees (0..180).
  static float Angle(Vector3 a, Vector3 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // With a vector of almost no length there is no direction to compare, and the angle counts as
    // 0.
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine of near-parallel vectors just past 1, where the arc cosine is
    // undefined; the clamp prevents that.
    return Mathf::Acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
    float n2 = normal.sqrMagnitude();
    // Dividing by the squared length means normal need not be a unit vector: (1, 2, 0) with normal
    // (0, 2, 0) loses (0, 2, 0) * 4 / 4 and leaves (1, 0, 0). A near-zero normal defines no plane,
    // so v is returned as is.
    return n2 < 1e-15f ? v : v - normal * (Dot(v, normal) / n2);
  }
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    // Chosen per component, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give
    // (1, 2, 0).
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector3&) const = default;
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Here w is a component like the others: sums, differences and scaling change it too.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vector4&) const = default;
};

/// The yaw of a direction about +y in degrees, 0..360: forward (+z) is 0, right (+x) is 90.
inline float YawDegrees(Vector3 direction) {
  // Passing x before z measures from +z towards +x; the height y plays no part.
  float deg = Mathf::Atan2(direction.x, direction.z) * Mathf::Rad2Deg;
  // The arc tangent runs from -180 to 180, so the negative half is moved up a turn: left (-x) goes
  // from -90 to 270.
  return deg < 0.0f ? deg + 360.0f : deg;
}

}  // namespace engine
