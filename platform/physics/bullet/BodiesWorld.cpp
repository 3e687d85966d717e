#include "platform/physics/bullet/BodiesWorld.h"

namespace engine::detail {

namespace {
bool AtRest(const btRigidBody& body) {
  const btVector3 zero(0, 0, 0);
  return body.getLinearVelocity() == zero && body.getAngularVelocity() == zero;
}
}  // namespace

void BodiesWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    if (body.isStaticOrKinematicObject() || (!body.isActive() && AtRest(body))) continue;
    body.applyDamping(timeStep);
    body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
  }
}

}  // namespace engine::detail
