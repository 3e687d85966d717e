/*
 * Binds the fields of the colliders and the rigid body to string names, then registers the
 * concrete classes so that those names can be used on them. The strings are separate from the C++
 * member names, so renaming a member leaves its string as it was.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/serialization/Reflection.h"

namespace engine {

void Collider::Reflect(Reflection<Collider>& r) { r.Field("isTrigger", &Collider::isTrigger); }

void BoxCollider::Reflect(Reflection<BoxCollider>& r) {
  // Brings in Collider's own field, isTrigger, which would otherwise be absent from a box.
  r.Base<Collider>();
  r.Field("center", &BoxCollider::center);
  r.Field("size", &BoxCollider::size);
}

void SphereCollider::Reflect(Reflection<SphereCollider>& r) {
  r.Base<Collider>();
  r.Field("center", &SphereCollider::center);
  r.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(Reflection<CapsuleCollider>& r) {
  r.Base<Collider>();
  r.Field("center", &CapsuleCollider::center);
  r.Field("radius", &CapsuleCollider::radius);
  r.Field("height", &CapsuleCollider::height);
  r.Field("direction", &CapsuleCollider::direction);
}

// Only settings are listed: velocities and forces waiting for a step are not among the fields.
void Rigidbody::Reflect(Reflection<Rigidbody>& r) {
  r.Field("mass", &Rigidbody::mass);
  r.Field("useGravity", &Rigidbody::useGravity);
  r.Field("isKinematic", &Rigidbody::isKinematic);
  r.Field("detectCollisions", &Rigidbody::detectCollisions);
  r.Field("drag", &Rigidbody::drag);
  r.Field("angularDrag", &Rigidbody::angularDrag);
  r.Field("freezeRotation", &Rigidbody::freezeRotation);
}

// Collider itself is not registered; its field comes in through the derived classes.
void RegisterPhysicsComponents() {
  RegisterReflected<BoxCollider>();
  RegisterReflected<SphereCollider>();
  RegisterReflected<CapsuleCollider>();
  RegisterReflected<Rigidbody>();
}

}  // namespace engine
