#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's local units.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<BoxCollider>& r);

  /// Local offset of the box's centre from the object's origin.
  Vector3 center;
  /// Local edge lengths; negative values count as their magnitude.
  Vector3 size = Vector3::one();

  ColliderShape ScaledShape(Vector3 scale) const override;
};

}  // namespace engine
