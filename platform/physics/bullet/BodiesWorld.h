#pragma once
// BodiesWorld: Bullet's dynamics world for the bodies and solid colliders (PhysicsWorld's), with
// per-object work of the step left out where it cannot change anything. Steps to the same poses,
// velocities, sleep states, island records, tree and contacts as btDiscreteDynamicsWorld.
//
// Most of its objects are static colliders asleep (a crowd's units, the ground, towers). Each
// step the library walks every object four times (kinematic state, boxes, island records set
// and stored), and for such a collider only ever writes what it already holds after its first
// step: no island (-1), no companion (-2), a full hit fraction. So those walks here visit every
// object but the static ones asleep that have been through a step, in the library's order.
// A static object's sleep state is taken when it is added (the library never changes it; only
// a forced activation would): to wake one, remove it and add it again.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

class BodiesWorld final : public btDiscreteDynamicsWorld {
 public:
  BodiesWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
              btConstraintSolver* solver, btCollisionConfiguration* config);

  /// Defaults as the library's.
  void addCollisionObject(btCollisionObject* o, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^
                                     btBroadphaseProxy::StaticFilter) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void removeRigidBody(btRigidBody* body) override;

  /// The objects the step's walks visit, in the world's order (see above). The island manager
  /// reads them; `settle` drops the static ones that were only waiting for their first step.
  const std::vector<btCollisionObject*>& Visited();
  void Settle() { fresh_.clear(); }

 protected:
  /// As the library's, less the bodies asleep and at rest (most debris of a battle). Damping
  /// leaves their zero velocities as they are, and the pose it predicts for them (the
  /// interpolation transform) is read only while a body is awake: a body awake at its next
  /// read has been through this step's prediction or the integration since.
  void predictUnconstraintMotion(btScalar timeStep) override;
  /// Only kinematic bodies have a state to save: they are among the visited objects.
  void saveKinematicState(btScalar timeStep) override;
  /// The boxes of the awake objects, as the library's, in its order; static ones asleep have
  /// none to update (unless every box is updated: then the library's own).
  void updateAabbs() override;

 private:
  /// Drops `o` from the lists below (a linear search: they hold bodies, not colliders).
  void Forget(const btCollisionObject* o);

  std::vector<btCollisionObject*> kept_;   // visited every step: all but static ones asleep
  std::vector<btCollisionObject*> fresh_;  // static ones asleep until their first step
  std::vector<btCollisionObject*> visited_;
};

}  // namespace engine::detail
