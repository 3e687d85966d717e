/*
 * Scales the sphere for physics; absolute values keep the radius from going negative when
 * mirrored: 0.5 at scale (1, -3, 2) gives 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape SphereCollider::ScaledShape(Vector3 scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = Vector3::Scale(center, scale);
  float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  s.radius = std::fabs(radius) * k;
  return s;
}

}  // namespace engine
