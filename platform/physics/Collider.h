#pragma once
// Collider: the shape of an object for contacts and queries; base of BoxCollider, SphereCollider
// and CapsuleCollider. It follows its object's world position, rotation and scale.
//
// An enabled collider on an active object is in the physics world: a non-trigger collider with
// an attached Rigidbody moves with that body; any other collider is static (moved only by its
// transform). A trigger reports OnTriggerEnter/OnTriggerExit with every collider it starts or
// stops overlapping. Switching a collider (or its object) off removes its contacts silently.
#include "platform/core/Component.h"
#include "platform/physics/ColliderShape.h"
#include "platform/render/Bounds.h"

namespace engine {

template <class T>
class Reflection;

class Rigidbody;
namespace detail {
struct ColliderProxy;
class PhysicsWorld;
}  // namespace detail

class Collider : public Component {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Collider>& r);

  Collider() = default;
  /// Copies the settings; the copy joins the physics world when it is enabled.
  Collider(const Collider& other);
  ~Collider() override;

  /// Reports overlaps (OnTriggerEnter/Exit) instead of colliding; takes effect at the next step.
  bool isTrigger = false;

  /// The nearest enabled Rigidbody on this object or above it, or nullptr.
  Rigidbody* attachedRigidbody() const;
  /// World-space axis-aligned box around the collider, from its current transform.
  Bounds bounds() const;
  /// The geometry after a world scale of `scale` (the object's lossy scale).
  virtual ColliderShape ScaledShape(Vector3 scale) const = 0;
  /// ScaledShape for the object's current lossy scale.
  ColliderShape WorldShape() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  friend class detail::PhysicsWorld;
  detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
