/*
 * Turns the capsule's local settings into a scaled shape whose height never falls below twice its
 * radius.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

ColliderShape CapsuleCollider::ScaledShape(Vector3 scale) const {
  assert(direction >= 0 && direction <= 2 && "CapsuleCollider.direction is 0 (x), 1 (y) or 2 (z)");
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  // With asserts compiled out, the clamp still keeps a bad direction from indexing outside a.
  s.direction = std::clamp(direction, 0, 2);
  s.center = Vector3::Scale(center, scale);
  float a[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  float along = a[s.direction];
  float across = std::max(a[(s.direction + 1) % 3], a[(s.direction + 2) % 3]);
  s.radius = std::fabs(radius) * across;
  s.height = std::max(std::fabs(height) * along, 2.0f * s.radius);
  return s;
}

}  // namespace engine
