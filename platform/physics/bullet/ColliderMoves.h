#pragma once
// ColliderMoves: each step's look at the colliders, spread over engine::Workers by fixed ranges
// of PhysicsWorld's collider slots. For a collider without a body, reading its transform, shape,
// layer and filter state, telling whether it moved, placing its library object, taking the
// box the library keeps for it and whether that box stays inside the one its tree keeps touch
// only that collider's own records, so they run on any thread; a trigger's move that stays
// inside its tree box ends there (QueryTree::RefitInPlace), a solid one's is left only its
// stage's relinking (Restage). What touches shared state (a tree update, a stage list, a
// rebuild, a body's flags) is handed back by slot, in slot order whatever the number of
// threads, one piece at a time: over the workers, while the later ranges are still looked at.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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
    bool trigger;              // its collider's, as last pushed: which tree a Refit updates
    btBroadphaseProxy* proxy;  // Refit and Restage: its library object's
    btVector3 min, max;        // Refit only
  };
  using Apply = std::function<void(const Work&)>;

  /// Looks at every collider of `colliders` not waiting for its owner (not `dirty`) and calls
  /// `apply` with what is left, in slot order, one call at a time, on any one thread. Over the
  /// workers, `apply` runs while later ranges are still looked at: it may update the trees and
  /// stage lists, the library objects and records of its own slot, and bodies' flags, but read
  /// no other collider's records. Only the pair filter reads them (a Rebuild's new library
  /// object, and with `pairing` a solid collider's Refit, search the bodies' world for pairs):
  /// such work waits until every collider has been looked at. Triggers' library objects must
  /// be in `triggerTree`, the others' in a world that pairs.
  void Check(const std::vector<ColliderProxy*>& colliders, const QueryTree& triggerTree,
             bool pairing, const Apply& apply);

 private:
  /// `inPlace`: solid colliders' moves inside their tree boxes are taken here (Restage). Only
  /// worth it over the workers: on the calling thread it is a second visit to every proxy.
  static void CheckOne(ColliderProxy& p, const QueryTree& triggerTree, bool inPlace,
                       std::vector<Work>& out);
  void CheckRange(size_t r, size_t per, const std::vector<ColliderProxy*>& colliders,
                  const QueryTree& triggerTree, bool inPlace);
  /// Over the workers: one thread applies the ranges' work in order, looking at a range itself
  /// when no other thread has taken it yet; the others look at ranges as they come.
  void Pipeline(size_t runs, const std::vector<ColliderProxy*>& colliders,
                const QueryTree& triggerTree, bool pairing, const Apply& apply);
  /// Looks at range r if no thread has taken it; false when another one has.
  bool Take(size_t r, const std::vector<ColliderProxy*>& colliders, const QueryTree& triggerTree);

  /// Slots a worker takes at a time, and fewer colliders than this are checked on the calling
  /// thread alone: waking the workers would cost more.
  static constexpr size_t kRange = 256;
  static constexpr size_t kSpreadFrom = 2 * kRange;

  std::vector<std::vector<Work>> ranges_;  // per range of kRange slots
  /// Per range while pipelined: free, taken, looked at (its work in ranges_ complete).
  enum State : uint8_t { kFree, kTaken, kDone };
  std::unique_ptr<std::atomic<uint8_t>[]> states_;
  size_t stateCount_ = 0;
};

}  // namespace engine::detail
