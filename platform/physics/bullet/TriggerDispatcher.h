#pragma once
// TriggerDispatcher: Bullet's collision dispatcher, and beside its pairs the pairs with a trigger
// on either side, which TriggerSpace finds outside the library's pair cache. A trigger only
// needs to know whether the two overlap, so such a pair gets an exact test of the two shapes
// and no collision algorithm, contact manifold or contact points. What began and ended in a
// step is kept for ContactTracker; the library's pairs go through its own near callback.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

/// The key of a pair of colliders: (smaller id << 32) | larger id.
inline uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

/// True when the two convex shapes, placed at their transforms, overlap with some depth (just
/// touching is no overlap). Every pair of spheres, boxes and capsules is tested directly; other
/// convex shapes by GJK on their cores and margins.
bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                   const btTransform& tb);

/// Appends the key of each part of `other` that the trigger `t` (a standalone collider) overlaps.
void TestTrigger(const btCollisionObject& t, const btCollisionObject& other,
                 std::vector<uint64_t>& out);

/// Sphere-box pairs (sensors around boxed bodies) get Bullet's analytic test instead of GJK/EPA,
/// which costs most of a step when spheres hold boxes deep inside them.
struct SphereBoxAlgorithms {
  SphereBoxAlgorithms() { boxSphere.m_swapped = true; }
  void RegisterWith(btCollisionDispatcher& d) {
    d.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    d.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  }
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
};

class TriggerSpace;

class TriggerDispatcher final : public btCollisionDispatcher {
 public:
  /// `triggers` finds the trigger pairs of each step; it outlives the dispatcher's steps.
  TriggerDispatcher(btCollisionConfiguration* config, TriggerSpace& triggers);

  /// Runs every pair of the cache for one step; trigger overlaps are gathered afresh.
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

  /// Keys ((smaller collider id << 32) | larger id) of the trigger pairs that a trigger stopped
  /// or started overlapping in the last step, each sorted (see TriggerSpace::Step); one per
  /// pair of colliders (a body's parts count apart).
  const std::vector<uint64_t>& triggerEnded() const { return ended_; }
  const std::vector<uint64_t>& triggerBegan() const { return began_; }
  /// How many trigger pairs overlap after the last step.
  size_t triggerTouching() const { return touching_; }

 private:
  TriggerSpace& triggers_;
  std::vector<uint64_t> ended_, began_;
  size_t touching_ = 0;
};

}  // namespace engine::detail
