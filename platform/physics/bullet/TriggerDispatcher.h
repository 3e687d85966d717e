#pragma once
// TriggerDispatcher: Bullet's collision dispatcher, except for pairs with a trigger on either
// side. A trigger only needs to know whether the two overlap, so such a pair gets an exact test
// of the two shapes and no collision algorithm, contact manifold or contact points. The pairs
// found overlapping in a step are kept for ContactTracker; every other pair goes through the
// library's own near callback unchanged.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

/// True when the two convex shapes, placed at their transforms, overlap with some depth (just
/// touching is no overlap). Every pair of spheres, boxes and capsules is tested directly; other
/// convex shapes by GJK on their cores and margins.
bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                   const btTransform& tb);

class TriggerDispatcher final : public btCollisionDispatcher {
 public:
  explicit TriggerDispatcher(btCollisionConfiguration* config);

  /// Registers an algorithm for both modes (see SetLibraryOnly).
  void RegisterBoth(int shapeA, int shapeB, btCollisionAlgorithmCreateFunc* create);

  /// Measuring only: while on, trigger pairs also go through the library's own algorithms and
  /// manifolds, as Bullet alone would run them, kept in the pair between steps as Bullet keeps
  /// them. Their manifolds belong to a dispatcher of their own, so the contacts and islands of
  /// the engine's steps never see them (and the engine's steps leave them alone).
  void SetLibraryOnly(bool on) { libraryOnly_ = on; }

  /// Runs every pair of the cache for one step; trigger overlaps are gathered afresh.
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

  /// Keys ((smaller collider id << 32) | larger id) of the trigger pairs overlapping in the
  /// last step, in no particular order; one per pair of colliders (a body's parts count apart).
  const std::vector<uint64_t>& triggerOverlaps() const { return overlaps_; }

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  /// Tests the trigger `t` (a standalone collider) against every part of `other`.
  void TestTrigger(const btCollisionObject& t, const btCollisionObject& other);

  std::vector<uint64_t> overlaps_;
  bool libraryOnly_ = false;
  // Shares the configuration's pools, so the pair cache may free its algorithms through us.
  std::unique_ptr<btCollisionDispatcher> library_;
};

}  // namespace engine::detail
