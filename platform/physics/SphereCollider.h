#pragma once
// SphereCollider: a sphere of `radius` around `center` (local units). Non-uniform scale uses the
// largest axis, so the sphere stays round.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<SphereCollider>& r);

  Vector3 center;
  float radius = 0.5f;

  ColliderShape ScaledShape(Vector3 scale) const override;
};

}  // namespace engine
