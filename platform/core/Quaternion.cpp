/*
 * Builds, blends and takes apart rotations held as four floats. Euler goes through AngleAxis,
 * while LookRotation makes three perpendicular axes and hands them to FromBasis. RotateTowards
 * measures with Angle and moves with Slerp, which falls back to Lerp for close inputs. Input that
 * gives no usable direction, such as a zero axis, ends in identity rather than a division by zero.
 */
#include "platform/core/Quaternion.h"

#include <cmath>

namespace engine {
namespace {

// fmod keeps the sign, so -30 stays -30 and becomes 330. A tiny negative plus 360 can round to
// exactly 360, which the last line turns into 0.
float WrapDegrees(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;
}

// Builds a quaternion from an orthonormal basis given as matrix columns.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 fwd) {
  float m00 = right.x, m01 = up.x, m02 = fwd.x;
  float m10 = right.y, m11 = up.y, m12 = fwd.y;
  float m20 = right.z, m21 = up.z, m22 = fwd.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times the component it takes from the diagonal, so the branches
  // pick one well away from zero. A half turn about y has diagonal -1, 1, -1 and trace -1; the m11
  // branch gets s = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0) return identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = Mathf::Sin(half);
  return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
         AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // Also reached when `up` is zero, since the cross product vanishes then too.
  if (r.sqrMagnitude() < 1e-12f) {
    // Forward parallel to up: any perpendicular will do; keep it stable.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::right();
  }
  r = r.normalized();
  // f and r are perpendicular unit vectors, so their cross product already has length 1.
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  // Opposite vectors have no cross product to serve as axis, so any perpendicular is used; right
  // fails only when `a` lies along x, and up then works.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // (sin, 1 + cos) of the full angle points the same way as (sin, cos) of half of it, so
  // normalizing replaces the trigonometry. From +z to +x gives (0, 1, 0, 1), a 90 degree yaw.
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float cosom = Dot(a, b);
  // q and -q are the same rotation; flipping one keeps the path on the shorter arc.
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  // Near-equal inputs would make the divisor `so` almost zero.
  if (cosom > 0.9995f) return Lerp(a, b, t);
  float omega = Mathf::Acos(cosom);
  float so = Mathf::Sin(omega);
  float ka = Mathf::Sin((1 - t) * omega) / so, kb = Mathf::Sin(t * omega) / so;
  return Quaternion(a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb,
                    a.w * ka + b.w * kb)
      .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  return Quaternion(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                    a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t)
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Returning `to` itself lands exactly on the target, and a zero angle never reaches the division
  // below.
  if (angle == 0.0f || maxDegrees >= angle) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q count as equal, and the cap keeps rounding from pushing Acos
  // out of its domain.
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  return d > 0.9999999f ? 0.0f : 2.0f * Mathf::Acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n == 0) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const {
  // Mostly asked of what is of unit length already: dividing by a length of exactly 1 would
  // give back the same numbers, so the division (and the root of an exact 1) is left out.
  float d = Dot(*this, *this);
  if (d == 1.0f) return *this;
  float n = std::sqrt(d);
  if (n == 1.0f) return *this;
  return n < 1e-12f ? identity() : Quaternion(x / n, y / n, z / n, w / n);
}

Vector3 Quaternion::eulerAngles() const {
  // Matrix entries of R = Ry * Rx * Rz that the angles can be read from.
  float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
  float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
  float m12 = 2 * (y * z - w * x);
  float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = Mathf::Asin(sx), ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    // Both arguments carry the same positive factor cos(ex), which cancels in Atan2.
    ey = Mathf::Atan2(m02, m22);
    ez = Mathf::Atan2(m10, m11);
  } else {
    // Gimbal lock: put the whole turn into yaw.
    ez = 0;
    // Here only yaw and roll combined can be recovered: Euler(90, 50, 20) reads back as about (90,
    // 30, 0).
    ey = Mathf::Atan2(-m20, m00);
  }
  return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
          WrapDegrees(ez * Mathf::Rad2Deg)};
}

}  // namespace engine
