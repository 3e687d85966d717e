#pragma once
// QueryTree: Bullet's dynamic box tree for a world that only answers queries (the triggers'
// world: TriggerSpace finds their pairs). It pairs nothing: inserts and moves never collide the
// trees, and the per-step pass of a pairing broadphase (staging, pair clean-up) never runs. So
// every object stays in the dynamic set and a move that stays inside the box the tree keeps for
// it (the library's own box plus its margin and look-ahead) changes nothing but the object's box
// in its proxy; RefitInPlace does that part from any thread, and leaves the rest to setAabb, whose
// tree updates keep the tree exactly as setAabb alone would make it.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine::detail {

class QueryTree final : public btDbvtBroadphase {
 public:
  /// `prediction`: how far a moving box's tree volume reaches ahead, as a share of its half
  /// size (btDbvtBroadphase::m_prediction).
  explicit QueryTree(btScalar prediction);

  /// Pairs nothing: nothing to stage or clean up.
  void calculateOverlappingPairs(btDispatcher*) override {}

  /// Takes the box (min, max) for `proxy`, one of this tree's, as setAabb would when the tree
  /// keeps it as it is; returns false, changing nothing, when the tree must be updated (call
  /// setAabb then). Touches only `proxy`: calls for different proxies may run at once.
  bool RefitInPlace(btBroadphaseProxy& proxy, const btVector3& min, const btVector3& max) const;
};

/// Whether a move of `proxy` (a proxy of any btDbvtBroadphase) to the box (min, max) stays inside
/// the box its tree keeps for it, so that setAabb would change neither tree; if so, takes the box
/// into the proxy. Reads and writes only `proxy`: calls for different proxies may run at once
/// while no tree is updated.
bool TakeInPlace(btBroadphaseProxy& proxy, const btVector3& min, const btVector3& max);

/// The rest of setAabb on a pairing tree for a move TakeInPlace took: the proxy joins the tree's
/// current stage (the list of recent movers the next pass keeps out of the fixed set), exactly
/// as setAabb would leave the stages. Called in the order setAabb would have been.
void Restage(btDbvtBroadphase& tree, btBroadphaseProxy& proxy);

/// setAabb on a pairing tree without its search for the proxy's new pairs: for when no pair could
/// pass the world's filter (no dynamic body, no pair held), so the search would add nothing. The
/// tree's leaves and stages change exactly as with setAabb. (The search's count of the boxes it
/// met only ever raises the next clean-up's share of held pairs, and while none are held it
/// stays above what is held: the first pairs come with a search of their own.)
void MoveUnpaired(btDbvtBroadphase& tree, btBroadphaseProxy& proxy, const btVector3& min,
                  const btVector3& max);

/// The box the library keeps for a collision object at its current world transform (its shape's
/// box grown by the contact threshold, as btCollisionWorld::updateSingleAabb makes it).
void LibraryBox(const btCollisionObject& o, btVector3& min, btVector3& max);

}  // namespace engine::detail
