#pragma once
// The physics world's records of colliders and bodies: what was last pushed into Bullet, so a
// step only touches what changed. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/physics/ColliderShape.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

struct BodyProxy;

/// What btCollisionObject::getUserIndex() says the user pointer is.
enum ProxyKind : int { kColliderProxy = 1, kBodyProxy = 2 };

struct ColliderProxy {
  /// Key of its contact pairs; new on every enable, so switching on starts fresh.
  uint32_t id = 0;
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  size_t slot = 0;  // index in PhysicsWorld::colliders
  /// Set when the collider is part of that body's compound shape (non-trigger, attached body).
  BodyProxy* body = nullptr;
  int partIndex = -1;
  /// The enabled Rigidbody the collider is attached to (triggers included); a filter key only.
  const Rigidbody* ownerRb = nullptr;
  /// Needs its owner found and its library object rebuilt at the next sync.
  bool dirty = true;

  // What was last pushed into Bullet.
  ColliderShape shape;
  bool trigger = false;
  int layer = 0;
  bool detect = true;  // false while its attached body has detectCollisions off
  Vector3 position;    // the object's world pose
  Quaternion rotation;
  Vector3 relPosition;  // body parts: pose relative to the body's object
  Quaternion relRotation;

  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object_;  // standalone colliders only
  std::unique_ptr<btCollisionObject> mirror;   // its copy in the LibraryMirror, if one is made
};

struct BodyProxy {
  Rigidbody* rb = nullptr;
  GameObject* object = nullptr;
  size_t slot = 0;
  std::vector<ColliderProxy*> parts;
  /// Needs its compound and library body rebuilt at the next sync.
  bool dirty = true;

  // What was last pushed into (or read back from) Bullet.
  Vector3 position;
  Quaternion rotation;
  bool kinematic = false;
  bool detect = true;
  bool useGravity = true;
  bool freezeRotation = false;
  float mass = 1;
  float drag = 0;
  float angularDrag = 0;
  int layer = 0;
  /// Linear velocity before the last step: contacts report how fast bodies met.
  Vector3 preStepVelocity;

  /// Null when the body's one collider is its shape (see PhysicsWorld::BodyShape).
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;  // the shape of a body with no colliders
  /// Shapes of parts that left; the compound may point at them until it is rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btRigidBody> mirror;  // its copy in the LibraryMirror, if one is made
};

/// What the pair filter reads of a library object (see PhysicsWorld::PassesFilter).
struct FilterInfo {
  const void* owner = nullptr;  // attached Rigidbody, if any
  const GameObject* object = nullptr;
  int layer = 0;
  bool trigger = false;
  bool dynamic = false;
  bool detect = true;
};

/// The filter's view of a collider's or body's library object.
FilterInfo Describe(const btCollisionObject& o);

}  // namespace engine::detail
