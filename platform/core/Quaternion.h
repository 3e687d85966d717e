#pragma once
// Rotations as unit quaternions, with the engine's conventions:
// Euler angles in degrees applied z first, then x, then y (q = qy * qx * qz);
// a positive yaw turns +z towards +x.
#include "platform/core/Vector.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  /// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Rotation from Euler angles in degrees (z, then x, then y).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  /// Rotation whose +z points along `forward` and whose +y is as close to `up` as possible.
  /// A zero forward gives identity; a forward parallel to up picks a stable perpendicular.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  /// Spherical interpolation along the shorter arc, t clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  /// Normalised linear interpolation along the shorter arc, t clamped to 0..1.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  /// Steps from `from` towards `to` by at most maxDegrees (negative moves away).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  /// Angle between two rotations in degrees (0..180).
  static float Angle(Quaternion a, Quaternion b);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Quaternion Inverse(Quaternion q);

  Quaternion normalized() const;
  /// Euler angles in degrees, each in 0..360, such that Euler(eulerAngles()) == *this.
  Vector3 eulerAngles() const;

  // Inline: transforms walk their parent chains with these many times a frame.
  constexpr Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    Vector3 u(x, y, z);
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
