#pragma once
// LibraryMirror: the engine's world handed to Bullet alone, the baseline the engine's physics
// is measured on. Every standalone collider and every body gets a library object of its own
// in a world of the library's own: the same shapes (shared), poses, velocities, flags, layers
// and pair filter, triggers paired in the library's broadphase like everything else and kept
// awake, so they meet static colliders, and every pair run by the library's own dispatcher and
// algorithms. Made on the first measurement: a world that is never measured pays nothing.
#include <memory>

#include "platform/physics/bullet/Proxies.h"
#include "platform/physics/bullet/TriggerDispatcher.h"

namespace engine::detail {

class PhysicsWorld;

/// Forgets every broadphase pair of `world` at once (removing objects one by one searches the
/// whole pair list for each).
void ForgetAllPairs(btCollisionWorld& world);

class LibraryMirror {
 public:
  LibraryMirror(btCollisionConfiguration* config, btOverlapFilterCallback* filter,
                const btVector3& gravity);
  ~LibraryMirror();
  LibraryMirror(const LibraryMirror&) = delete;
  LibraryMirror& operator=(const LibraryMirror&) = delete;

  /// Brings the copies in line with `world`: colliders at their transforms' current poses,
  /// bodies with the engine's library bodies' state. Colliders waiting for their owner are left
  /// as they were, as the engine leaves them until its next step.
  void Push(const PhysicsWorld& world);
  /// Drops the copy (before its shape goes away).
  void Forget(ColliderProxy& p);
  void Forget(BodyProxy& b);
  /// Forgets every pair at once, before the copies are dropped (see PhysicsWorld::ClearPairs).
  void ClearPairs();

  void Detect() { world_->performDiscreteCollisionDetection(); }
  void Step(float dt) { world_->stepSimulation(dt, 0); }

 private:
  void PushCollider(const PhysicsWorld& world, ColliderProxy& p);
  void PushBody(const PhysicsWorld& world, BodyProxy& b);

  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  SphereBoxAlgorithms sphereBox_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace engine::detail
