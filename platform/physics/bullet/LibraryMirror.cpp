/*
 * Keeps a second Bullet world alongside the engine's own, so the library alone can be run on the
 * same scene. Push goes through the colliders, then the bodies, and for each makes a copy if there
 * is none, drops one that has lost its original, or carries over the current state. The proxy owns
 * its copy in `mirror`, while the world here holds only a raw pointer to it, so a copy has to
 * leave the world before it is freed.
 */
#include "platform/physics/bullet/LibraryMirror.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/PhysicsWorld.h"

namespace engine::detail {

void ForgetAllPairs(btCollisionWorld& world) {
  struct RemoveAll final : btOverlapCallback {
    // True asks the pair cache to remove the pair just visited, so a single pass empties it.
    bool processOverlap(btBroadphasePair&) override { return true; }
  } removeAll;
  world.getPairCache()->processAllOverlappingPairs(&removeAll, world.getDispatcher());
}

LibraryMirror::LibraryMirror(btCollisionConfiguration* config, btOverlapFilterCallback* filter,
                             const btVector3& gravity)
    : dispatcher_(std::make_unique<btCollisionDispatcher>(config)),
      broadphase_(PhysicsWorld::MakeBroadphase()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config)) {
  sphereBox_.RegisterWith(*dispatcher_);
  world_->setGravity(gravity);
  // With this off the library refreshes boxes of active objects only, so a sleeping collider that
  // moves needs the updateSingleAabb call in PushCollider.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(filter);
}

// Members are destroyed in reverse order, so the world goes while the dispatcher, broadphase and
// solver it points to still exist.
LibraryMirror::~LibraryMirror() = default;

void LibraryMirror::ClearPairs() { ForgetAllPairs(*world_); }

void LibraryMirror::Push(const PhysicsWorld& world) {
  for (ColliderProxy* p : world.colliders()) PushCollider(world, *p);
  for (BodyProxy* b : world.bodies()) PushBody(world, *b);
}

void LibraryMirror::PushCollider(const PhysicsWorld& world, ColliderProxy& p) {
  if (p.dirty) return;
  // A collider that has become part of a body has no object of its own, and is covered by that
  // body's shared shape.
  if (!p.object_) {
    Forget(p);
    return;
  }
  Transform& t = p.object->transform();
  btTransform pose = ToBt(t.position() + t.rotation() * p.shape.center, t.rotation());
  if (!p.mirror) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(p.object_->getCollisionShape());
    o->setWorldTransform(pose);
    o->setUserPointer(&p);
    o->setUserIndex(kColliderProxy);
    o->setCollisionFlags(p.object_->getCollisionFlags());
    o->forceActivationState(p.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_->addCollisionObject(o.get(), static_cast<int>(1u << p.layer),
                               static_cast<int>(world.LayersMet(p.layer)));
    p.mirror = std::move(o);
    return;
  }
  if (p.mirror->getWorldTransform() == pose) return;
  p.mirror->setWorldTransform(pose);
  // Awake triggers get their box from the library's own pass.
  if (!p.trigger) world_->updateSingleAabb(p.mirror.get());
}

void LibraryMirror::PushBody(const PhysicsWorld& world, BodyProxy& b) {
  if (!b.body) {
    Forget(b);
    return;
  }
  const btRigidBody& from = *b.body;
  // Bullet keeps the inverse mass: 0.5 gives back 2, and 0 (immovable) stays 0 instead of dividing
  // by zero.
  btScalar mass = from.getInvMass() > 0 ? 1 / from.getInvMass() : 0;
  if (!b.mirror) {
    btRigidBody::btRigidBodyConstructionInfo info(
        mass, nullptr, const_cast<btCollisionShape*>(from.getCollisionShape()),
        from.getLocalInertia());
    // Added where it stands: a body added at the origin would pair with everything there.
    info.m_startWorldTransform = from.getWorldTransform();
    b.mirror = std::make_unique<btRigidBody>(info);
    b.mirror->setUserPointer(&b);
    b.mirror->setUserIndex(kBodyProxy);
    b.mirror->setCollisionFlags(from.getCollisionFlags());
    world_->addRigidBody(b.mirror.get(), static_cast<int>(1u << b.layer),
                         static_cast<int>(world.LayersMet(b.layer)));
  }
  btRigidBody& to = *b.mirror;
  if (to.getInvMass() != from.getInvMass()) {
    to.setMassProps(mass, from.getLocalInertia());
    to.updateInertiaTensor();
  }
  to.setWorldTransform(from.getWorldTransform());
  // For a kinematic body Bullet works out the velocity from the step between this pose and the
  // world pose, so both are copied.
  to.setInterpolationWorldTransform(from.getInterpolationWorldTransform());
  to.setLinearVelocity(from.getLinearVelocity());
  to.setAngularVelocity(from.getAngularVelocity());
  to.setInterpolationLinearVelocity(from.getInterpolationLinearVelocity());
  to.setInterpolationAngularVelocity(from.getInterpolationAngularVelocity());
  to.setDamping(from.getLinearDamping(), from.getAngularDamping());
  to.setAngularFactor(from.getAngularFactor());
  to.setFlags(from.getFlags());
  to.setGravity(from.getGravity());
  // Forced, because setActivationState does not move an object out of DISABLE_DEACTIVATION.
  to.forceActivationState(from.getActivationState());
  to.setDeactivationTime(from.getDeactivationTime());
}

void LibraryMirror::Forget(ColliderProxy& p) {
  if (!p.mirror) return;
  world_->removeCollisionObject(p.mirror.get());
  p.mirror.reset();
}

void LibraryMirror::Forget(BodyProxy& b) {
  if (!b.mirror) return;
  world_->removeRigidBody(b.mirror.get());
  b.mirror.reset();
}

}  // namespace engine::detail
