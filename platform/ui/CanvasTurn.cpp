/*
 * Builds, combines and inverts the flat turn-and-scale transforms of interface elements. Of makes
 * one from a Transform about its pivot, After chains two, and Unapply maps a point back.
 * TurnedRect reduces a transformed rectangle to a centre, a size and an angle.
 */
#include "platform/ui/CanvasTurn.h"

#include <cmath>
#include <numbers>

#include "platform/core/Transform.h"

namespace engine {

CanvasTurn CanvasTurn::Of(const Transform& t, Vector2 pivot) {
  Quaternion q = t.localRotation();
  Vector3 s = t.localScale();
  CanvasTurn m;
  if (q.x == 0 && q.y == 0 && q.z == 0 && s.x == 1 && s.y == 1) return m;
  // Only the turn in the canvas's plane counts; a pure z turn is read without Euler angles.
  float radians = q.x == 0 && q.y == 0 ? 2 * std::atan2(q.z, q.w)
                                       : t.localEulerAngles().z * std::numbers::pi_v<float> / 180;
  float cs = std::cos(radians), sn = std::sin(radians);
  m.a = cs * s.x;
  m.b = sn * s.x;
  m.c = -sn * s.y;
  m.d = cs * s.y;
  // This offset keeps the pivot in place: a 90 degree turn about (10, 0) gives tx = 10 and ty =
  // -10, so (12, 0) lands on (10, 2).
  m.tx = pivot.x - (m.a * pivot.x + m.c * pivot.y);
  m.ty = pivot.y - (m.b * pivot.x + m.d * pivot.y);
  return m;
}

// The result applies `inner` first and this turn second; swapping them generally gives another
// transform.
CanvasTurn CanvasTurn::After(const CanvasTurn& inner) const {
  CanvasTurn m;
  m.a = a * inner.a + c * inner.b;
  m.b = b * inner.a + d * inner.b;
  m.c = a * inner.c + c * inner.d;
  m.d = b * inner.c + d * inner.d;
  m.tx = a * inner.tx + c * inner.ty + tx;
  m.ty = b * inner.tx + d * inner.ty + ty;
  return m;
}

bool CanvasTurn::Unapply(Vector2 p, Vector2& out) const {
  float det = a * d - b * c;
  // A scale of zero on either axis flattens the plane, so no inverse exists and `out` is left
  // unset.
  if (std::abs(det) < 1e-12f) return false;
  float x = p.x - tx, y = p.y - ty;
  out = {(d * x - c * y) / det, (a * y - b * x) / det};
  return true;
}

TurnedRect TurnedRect::Of(const Rect& r, const CanvasTurn& turn) {
  if (turn.IsIdentity()) return {r.center(), r.size(), 0};
  Vector2 side{turn.a * r.width, turn.b * r.width};  // the turned bottom edge
  Vector2 up{turn.c * r.height, turn.d * r.height};  // the turned left edge
  float width = std::sqrt(side.x * side.x + side.y * side.y);
  float height = std::sqrt(up.x * up.x + up.y * up.y);
  float degrees = width > 0 ? std::atan2(side.y, side.x) * 180 / std::numbers::pi_v<float> : 0;
  return {turn.Apply(r.center()), {width, height}, degrees};
}

}  // namespace engine
