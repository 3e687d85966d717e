/*
 * Shortens the per-object walks of Bullet's step by keeping lists of the objects that still need
 * them. Adding an object sorts it into kept_ or fresh_, and each walk merges the two in world
 * order. Once the island manager has stored its records, fresh_ is emptied, so sleeping static
 * objects drop out of later walks. Removal must clear the lists too, or they would hold dangling
 * pointers.
 */
#include "platform/physics/bullet/BodiesWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <new>

namespace engine::detail {

namespace {
// Compares exactly with zero: even a tiny leftover velocity counts as motion.
bool AtRest(const btRigidBody& body) {
  const btVector3 zero(0, 0, 0);
  return body.getLinearVelocity() == zero && body.getAngularVelocity() == zero;
}

// The library's island records, set and stored over the world's visited objects only: the
// others already hold what the library's walks would write (see BodiesWorld.h).
class VisitedIslands final : public btSimulationIslandManager {
 public:
  explicit VisitedIslands(BodiesWorld& world) : world_(world) {}

  // Only dynamic objects get a number, without gaps, to match the union-find's size: dynamic,
  // static, dynamic gives 0, none, 1.
  void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
    int index = 0;
    for (btCollisionObject* o : world_.Visited()) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, colWorld);
  }

  // Counts in the same order as updateActivationState, so each index finds the same object again;
  // the visited set must not change between the two.
  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (btCollisionObject* o : world_.Visited()) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        // Where the object stands in the world's array, as the island builder reads it.
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
    // Newly added static objects now hold their final records and need no further visit.
    world_.Settle();
  }

 private:
  BodiesWorld& world_;
};
}  // namespace

BodiesWorld::BodiesWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                         btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // The base made its own manager, which it owns and frees as a btSimulationIslandManager.
  const bool split = m_islandManager->getSplitIslands();
  // The library allocated this with btAlignedAlloc, so it is destroyed by hand, and the
  // replacement uses the same allocator because the base will free it.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(VisitedIslands), 16)) VisitedIslands(*this);
  m_islandManager->setSplitIslands(split);
}

void BodiesWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  // Bullet's addRigidBody puts static bodies to sleep before calling this, so they land in fresh_.
  // A static object still awake stays in kept_.
  const bool left = o->isStaticObject() && !o->isKinematicObject() && !o->isActive();
  (left ? fresh_ : kept_).push_back(o);
}

void BodiesWorld::removeCollisionObject(btCollisionObject* o) {
  Forget(o);
  btDiscreteDynamicsWorld::removeCollisionObject(o);
}

// Needs its own override, since the library's version does not come back through
// removeCollisionObject. Forgetting an object twice does nothing the second time.
void BodiesWorld::removeRigidBody(btRigidBody* body) {
  Forget(body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

// Fills the gap with the last entry; the lost order is harmless because Visited sorts. A settled
// static object is in neither list.
void BodiesWorld::Forget(const btCollisionObject* o) {
  for (std::vector<btCollisionObject*>* list : {&kept_, &fresh_}) {
    auto at = std::find(list->begin(), list->end(), o);
    if (at != list->end()) {
      *at = list->back();
      list->pop_back();
    }
  }
}

// Rebuilds one shared buffer, so the returned reference shows new contents after the next call.
const std::vector<btCollisionObject*>& BodiesWorld::Visited() {
  visited_.assign(kept_.begin(), kept_.end());
  visited_.insert(visited_.end(), fresh_.begin(), fresh_.end());
  // Removals move the world's last object into the gap: its order is read afresh.
  std::sort(visited_.begin(), visited_.end(),
            [](const btCollisionObject* a, const btCollisionObject* b) {
              return a->getWorldArrayIndex() < b->getWorldArrayIndex();
            });
  return visited_;
}

void BodiesWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    // A sleeping body that still has velocity is not skipped.
    if (body.isStaticOrKinematicObject() || (!body.isActive() && AtRest(body))) continue;
    body.applyDamping(timeStep);
    body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
  }
}

void BodiesWorld::saveKinematicState(btScalar timeStep) {
  // Each body's own state: the order does not matter.
  for (btCollisionObject* o : kept_)
    if (btRigidBody* body = btRigidBody::upcast(o))
      if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
}

void BodiesWorld::updateAabbs() {
  // Bullet starts with this flag on; the shorter walk applies only when it is off.
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  for (btCollisionObject* o : Visited())
    if (o->isActive()) updateSingleAabb(o);
}

}  // namespace engine::detail
