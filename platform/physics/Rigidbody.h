#pragma once
// Rigidbody: makes its object move under physics. Every enabled non-trigger collider on this
// object and below it (down to the next Rigidbody) is part of the body. A dynamic body writes its
// transform after each physics step; a kinematic one follows its transform and pushes dynamic
// bodies. A transform written from outside is a teleport at the next step.
//
// Settings are read at every physics step, so changes take effect at the next one.
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/ForceMode.h"

namespace engine {

template <class T>
class Reflection;

namespace detail {
struct BodyProxy;
class PhysicsWorld;
}  // namespace detail

class Rigidbody final : public Component {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Rigidbody>& r);
  /// Objects with a body are known by this mark (GameObject::componentCallbacks).
  static constexpr unsigned componentFlags = kIsPhysicsBody;
  /// The nearest Rigidbody on `go` or above it, enabled or not. Reads the hierarchy only, so
  /// workers may call it while the scene stands still.
  static Rigidbody* NearestTo(const GameObject& go);

  Rigidbody() = default;
  /// Copies the settings and the velocities; the copy gets its own body when enabled.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  /// Kilograms, above 0.
  float mass = 1.0f;
  bool useGravity = true;
  /// Moved only by its transform (or MovePosition); never by forces or contacts.
  bool isKinematic = false;
  /// Off: the body's colliders (and triggers on it) take part in no contact.
  bool detectCollisions = true;
  /// Linear and angular damping per second (0 = none).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  /// Contacts and forces never turn the body (units that only slide).
  bool freezeRotation = false;

  /// World-space velocity, m/s.
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  /// World-space angular velocity, radians/s.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  /// Applies `force` at the centre of mass; see ForceMode for units.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  Vector3 position() const;
  Quaternion rotation() const;
  /// Moves the body's object there (a teleport for dynamic bodies).
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  friend class detail::PhysicsWorld;
  detail::BodyProxy* proxy_ = nullptr;
  // State kept here until the body exists (and while it is off).
  Vector3 velocity_;
  Vector3 angularVelocity_;
  // Force (N) and acceleration (m/s^2) waiting for the next step.
  Vector3 pendingForce_;
  Vector3 pendingAcceleration_;
};

}  // namespace engine
