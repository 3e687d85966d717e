#pragma once
// BodiesWorld: Bullet's dynamics world for the bodies and solid colliders (PhysicsWorld's), with
// per-body work of the step left out where it cannot change anything. Steps to the same poses,
// velocities, sleep states and contacts as btDiscreteDynamicsWorld.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class BodiesWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  /// As the library's, less the bodies asleep and at rest (most debris of a battle). Damping
  /// leaves their zero velocities as they are, and the pose it predicts for them (the
  /// interpolation transform) is read only while a body is awake: a body awake at its next
  /// read has been through this step's prediction or the integration since.
  void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace engine::detail
