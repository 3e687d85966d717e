#pragma once
// Collision: what OnCollisionEnter/OnCollisionExit tell one side about the other. The pointers
// are valid during the call only.
#include <vector>

#include "platform/core/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of a contact, in world space.
struct ContactPoint {
  Vector3 point;
  /// Points from the other collider towards this side's collider.
  Vector3 normal;
  /// Negative while the shapes overlap, metres.
  float separation = 0;
};

struct Collision {
  /// The other side's collider and its body (nullptr for a static collider).
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  /// Velocity of this side relative to the other, m/s (zero on exit).
  Vector3 relativeVelocity;
  /// Empty on exit.
  std::vector<ContactPoint> contacts;

  GameObject& gameObject() const;
  Transform& transform() const;
};

}  // namespace engine
