#pragma once
// ColliderMoves: each step's look at the colliders, spread over engine::Workers by fixed ranges
// of PhysicsWorld's collider slots. For a collider without a body, reading its transform, shape,
// layer and filter state, telling whether it moved, placing its library object, taking the
// box the library keeps for it and whether that box stays inside the one its tree keeps touch
// only that collider's own records, so they run on any thread; a trigger's move that stays
// inside its tree box ends there (QueryTree::RefitInPlace), a solid one's is left only its
// stage's relinking (Restage). What touches shared state (a tree update, a stage list, a
// rebuild, a body's flags) is listed by slot, in slot order whatever the number of threads, for
// PhysicsWorld to do on the calling thread.
#include <cstdint>
#include <vector>

#include "platform/physics/bullet/Proxies.h"

namespace engine::detail {

class QueryTree;

class ColliderMoves {
 public:
  enum class Kind : uint8_t {
    Flip,     // isTrigger changed: its owner is found again
    Part,     // a body's part: checked against its body
    Rebuild,  // its shape, layer or filter state changed (records already updated)
    Refit,    // moved (records and library object already placed): the tree takes min, max
    Restage,  // a solid one moved inside its tree box (box already taken): Restage(proxy)
  };
  struct Work {
    uint32_t slot;
    Kind kind;
    btBroadphaseProxy* proxy;  // Refit and Restage: its library object's
    btVector3 min, max;        // Refit only
    /// Refit only: the tree nodes its update reads first, as they were before the step's tree
    /// updates (for prefetching: earlier updates may have freed them by its turn).
    const void* nodes[4];
  };

  /// Looks at every collider of `colliders` not waiting for its owner (not `dirty`). Triggers'
  /// library objects must be in `triggerTree`, the others' in a world that pairs.
  void Check(const std::vector<ColliderProxy*>& colliders, const QueryTree& triggerTree);
  /// What Check left for the calling thread, in slot order.
  const std::vector<Work>& work() const { return work_; }

 private:
  /// `inPlace`: solid colliders' moves inside their tree boxes are taken here (Restage) and a
  /// tree update's first nodes noted. Only worth it over the workers: on the calling thread it
  /// is a second visit to every proxy.
  static void CheckOne(ColliderProxy& p, const QueryTree& triggerTree, bool inPlace,
                       std::vector<Work>& out);

  /// Slots a worker takes at a time, and fewer colliders than this are checked on the calling
  /// thread alone: waking the workers would cost more.
  static constexpr size_t kRange = 256;
  static constexpr size_t kSpreadFrom = 2 * kRange;

  std::vector<std::vector<Work>> ranges_;  // per range of kRange slots
  std::vector<Work> work_;
};

}  // namespace engine::detail
