#include "platform/physics/bullet/QueryTree.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <btBulletCollisionCommon.h>

namespace engine::detail {

QueryTree::QueryTree(btScalar prediction) {
  m_prediction = prediction;
  // Moves and inserts would collide the trees only to find pairs nobody keeps.
  m_deferedcollide = true;
}

bool QueryTree::RefitInPlace(btBroadphaseProxy& proxy, const btVector3& min,
                             const btVector3& max) const {
  // Stages matter only to a tree that pairs: this one never runs the pass that reads them.
  return TakeInPlace(proxy, min, max);
}

bool TakeInPlace(btBroadphaseProxy& proxy, const btVector3& min, const btVector3& max) {
  auto& p = static_cast<btDbvtProxy&>(proxy);
  // Only the dynamic set's leaves stay put for a move inside them; a proxy in the fixed set
  // moves to the dynamic one.
  if (p.stage == btDbvtBroadphase::STAGECOUNT ||
      !p.leaf->volume.Contain(btDbvtVolume::FromMM(min, max)))
    return false;
  p.m_aabbMin = min;
  p.m_aabbMax = max;
  return true;
}

void Restage(btDbvtBroadphase& tree, btBroadphaseProxy& proxy) {
  auto& p = static_cast<btDbvtProxy&>(proxy);
  ++tree.m_updates_call;
  // Out of its stage's list and in at the head of the current one, as the library relinks it.
  btDbvtProxy*& from = tree.m_stageRoots[p.stage];
  if (p.links[0])
    p.links[0]->links[1] = p.links[1];
  else
    from = p.links[1];
  if (p.links[1]) p.links[1]->links[0] = p.links[0];
  btDbvtProxy*& to = tree.m_stageRoots[tree.m_stageCurrent];
  p.stage = tree.m_stageCurrent;
  p.links[0] = nullptr;
  p.links[1] = to;
  if (to) to->links[0] = &p;
  to = &p;
}

void MoveUnpaired(btDbvtBroadphase& tree, btBroadphaseProxy& proxy, const btVector3& min,
                  const btVector3& max) {
  // The search runs right in setAabb unless it is deferred to the tree's next pass; that pass
  // reads the flag too, so it is back as it was before anything else runs.
  const bool deferred = tree.m_deferedcollide;
  tree.m_deferedcollide = true;
  tree.setAabb(&proxy, min, max, nullptr);
  tree.m_deferedcollide = deferred;
}

void LibraryBox(const btCollisionObject& o, btVector3& min, btVector3& max) {
  o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  min -= threshold;
  max += threshold;
}

}  // namespace engine::detail
