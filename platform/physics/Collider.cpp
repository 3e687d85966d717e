/*
 * Keeps a collider registered with the physics system while it is enabled, and derives its world
 * shape and box from the object's current transform. Both rest on the subclass's ScaledShape,
 * which bounds reaches through WorldShape.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// proxy_ is left at its nullptr default, so a copy does not share the source's proxy.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
  // Objects are disabled before they are deleted, so this only catches a missed OnDisable.
  if (proxy_)
    if (auto* sys = world().FindSystem<PhysicsSystem>()) sys->Remove(*this);
}

void Collider::OnEnable() { world().System<PhysicsSystem>().Add(*this); }

void Collider::OnDisable() {
  if (auto* sys = world().FindSystem<PhysicsSystem>()) sys->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  Rigidbody* rb = Rigidbody::NearestTo(gameObject());
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

ColliderShape Collider::WorldShape() const { return ScaledShape(transform().lossyScale()); }

Bounds Collider::bounds() const {
  ColliderShape s = WorldShape();
  Transform& t = transform();
  // The shape's centre is already scaled, so only rotation and translation remain to be applied.
  Vector3 c = t.position() + t.rotation() * s.center;
  Vector3 half;
  if (s.kind == ColliderShape::Kind::Sphere) {
    half = Vector3(s.radius, s.radius, s.radius);
  } else {
    Vector3 local = s.halfExtents;
    if (s.kind == ColliderShape::Kind::Capsule) {
      local = Vector3(s.radius, s.radius, s.radius);
      // Half the total height, caps included; the capsule is then treated as its enclosing box, so
      // the result can be loose when rotated.
      float h = std::max(s.height * 0.5f, s.radius);
      (s.direction == 0 ? local.x : s.direction == 2 ? local.z : local.y) = h;
    }
    // Extents of a rotated box: each world axis sums the projections of the local axes.
    Quaternion q = t.rotation();
    // Half extents (2, 1, 1) turned 90 degrees about y give half = (1, 1, 2).
    Vector3 ax = q * Vector3(local.x, 0, 0), ay = q * Vector3(0, local.y, 0),
            az = q * Vector3(0, 0, local.z);
    half = Vector3(std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                   std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                   std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z));
  }
  return Bounds(c, half * 2.0f);
}

}  // namespace engine
