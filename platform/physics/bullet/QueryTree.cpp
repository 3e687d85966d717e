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
  auto& p = static_cast<btDbvtProxy&>(proxy);
  // Only the dynamic set's leaves stay put for a move inside them; nothing is ever staged
  // into the fixed set here, but a proxy found there is left to setAabb.
  if (p.stage == STAGECOUNT || !p.leaf->volume.Contain(btDbvtVolume::FromMM(min, max)))
    return false;
  p.m_aabbMin = min;
  p.m_aabbMax = max;
  return true;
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
