#pragma once
// RaycastHit: where a ray met a collider.
#include "platform/core/Vector.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  /// From the ray's origin, world units.
  float distance = 0;

  Transform* transform() const;
};

}  // namespace engine
