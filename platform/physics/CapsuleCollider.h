#pragma once
// CapsuleCollider: a capsule of total `height` along axis `direction` (0 = x, 1 = y, 2 = z) with
// caps of `radius`, around `center` (local units). The radius scales with the larger of the two
// other axes; a height under 2 * radius makes a sphere.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<CapsuleCollider>& r);

  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ColliderShape ScaledShape(Vector3 scale) const override;
};

}  // namespace engine
