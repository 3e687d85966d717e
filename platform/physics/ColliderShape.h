#pragma once
// ColliderShape: a collider's geometry after its object's scale, in the object's rotated frame.
// What the physics world builds its shapes from and what the navigation build triangulates.
#include "platform/core/Vector.h"

namespace engine {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  /// Offset from the object's origin along its axes, world units (scale applied).
  Vector3 center;
  /// Box: half sizes along the object's axes, world units, never negative.
  Vector3 halfExtents;
  /// Sphere and capsule radius, world units.
  float radius = 0;
  /// Capsule: total height including both caps, world units (at least 2 * radius).
  float height = 0;
  /// Capsule axis: 0 = x, 1 = y, 2 = z of the object.
  int direction = 1;

  bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
