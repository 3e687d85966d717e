/*
 * Scales the box's centre and half extents axis by axis, dropping signs so that mirrored objects
 * keep non-negative extents.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace engine {

ColliderShape BoxCollider::ScaledShape(Vector3 scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = Vector3::Scale(center, scale);
  Vector3 h = Vector3::Scale(size, scale) * 0.5f;
  s.halfExtents = Vector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z));
  return s;
}

}  // namespace engine
