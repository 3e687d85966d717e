#pragma once
// PhysicsWorld: Bullet's world and the records of what was pushed into it. Sync() brings the
// library in line with the scene (new, changed, moved colliders and bodies) and is the only
// place library objects are made or re-made; WriteBack() copies dynamic bodies to transforms.
// Never calls game code.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bullet/ColliderIds.h"
#include "platform/physics/bullet/ColliderMoves.h"
#include "platform/physics/bullet/LibraryMirror.h"
#include "platform/physics/bullet/Proxies.h"
#include "platform/physics/bullet/QueryTree.h"
#include "platform/physics/bullet/TriggerDispatcher.h"
#include "platform/physics/bullet/TriggerSpace.h"

namespace engine::detail {

class PhysicsWorld {
 public:
  /// Makes the collision configuration of the next world on the calling thread (a front
  /// end's start-up thread): its pools are megabytes whose first touch would cost the main
  /// thread a millisecond or more. The next world made takes it, waiting while it is made;
  /// once a world has been made without it, nothing is made.
  static void Prepare();
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- Membership ----
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  /// The registered collider with this pair id, or nullptr once it left the world.
  ColliderProxy* FindById(uint32_t id) const { return byId_.Find(id); }
  /// Colliders that left so far (see ColliderIds::removals).
  uint64_t colliderRemovals() const { return byId_.removals(); }

  // ---- Per step ----
  /// Pushes changes into the library: makes pending objects and, when `poses`, moves the ones
  /// whose transforms changed and applies body settings. With poses, the colliders' checks are
  /// spread over engine::Workers (see ColliderMoves); the library's trees are updated in slot
  /// order, on one thread at a time, while the workers still check the later colliders.
  void Sync(bool poses);
  void StepLibrary(float dt);
  /// Measuring baselines, on the LibraryMirror of this world (made on first use, its poses
  /// pushed first): the library's own step, or its collision detection alone, every pair
  /// (triggers too) run by its own algorithms. Nothing is read back.
  void MirrorStep(float dt);
  void MirrorDetect();
  /// The trigger pairs overlapping now, as the step finds them, or (`sweep`) by TriggerSpace's
  /// one-thread sweep: the baseline of the trigger step.
  void FindTriggerPairs(bool sweep, std::vector<uint64_t>& out) {
    sweep ? triggers_.FindBySweep(out) : triggers_.Find(out);
  }
  void WriteBack();
  /// Forgets every broadphase pair at once (and the mirror). Before removing everything (a scene
  /// unload): the library's removal searches the whole pair list per object, so n removals cost
  /// n * pairs.
  void ClearPairs();

  // ---- Filtering ----
  /// The layer collision matrix; re-filters every pair when it changes.
  void SetIgnore(int a, int b, bool ignore);
  bool Ignores(int a, int b) const { return (ignore_[a] >> b) & 1u; }
  /// The layers that `layer` meets, one bit each.
  uint32_t LayersMet(int layer) const { return ~ignore_[layer]; }
  /// Whether two library objects may touch, and the same from what the filter reads of them.
  bool PassesFilter(const btCollisionObject& a, const btCollisionObject& b) const;
  bool PassesFilter(const FilterInfo& a, const FilterInfo& b) const;
  /// Gravity for every body that uses it, m/s^2.
  void SetGravity(const btVector3& g);
  /// The collider of a library object hit at compound child `childIndex` (-1 if not compound).
  static ColliderProxy* Resolve(const btCollisionObject* o, int childIndex);

  btDiscreteDynamicsWorld& world() { return *world_; }
  /// The triggers' own library world: for queries only, it pairs nothing.
  btCollisionWorld& triggerWorld() { return *triggerWorld_; }
  const TriggerDispatcher& dispatcher() const { return *dispatcher_; }
  const std::vector<ColliderProxy*>& colliders() const { return colliders_; }
  const std::vector<BodyProxy*>& bodies() const { return bodies_; }
  size_t bodyCount() const { return bodies_.size(); }
  /// Bullet's broadphase as both worlds use it.
  static std::unique_ptr<btDbvtBroadphase> MakeBroadphase();
  /// A moving box's tree volume reaches ahead by this share of its half size.
  static constexpr btScalar kPrediction = 0.5f;

 private:
  friend struct PairFilter;
  void Detach(ColliderProxy& p);
  void RemoveStandalone(ColliderProxy& p);
  void BuildStandalone(ColliderProxy& p);
  void AssignOwner(ColliderProxy& p);
  /// Pushes the poses of moved colliders; their checks are ColliderMoves'.
  void SyncColliders();
  /// A body's part: flags its body when the part's shape or place on it changed.
  void CheckPart(ColliderProxy& p);
  /// Whether a pair could pass the filter in the bodies' world: it holds a pair or a dynamic body.
  bool PairsPossible() const;
  void CheckBody(BodyProxy& b);
  void RebuildBody(BodyProxy& b);
  void RemoveBody(BodyProxy& b);
  void ApplySettings(BodyProxy& b);
  /// The body's collision shape: its one collider's own, else a compound of its parts.
  btCollisionShape* BodyShape(BodyProxy& b);
  void Refilter();
  /// Adds with the layer's bit as group and the layers it meets as mask (read by PairFilter);
  /// triggers to the trigger world instead, where nothing pairs (TriggerSpace finds their
  /// pairs), so the bodies' and colliders' broadphase never walks past them.
  void AddToWorld(btCollisionObject& o, int layer, bool trigger);
  /// The library world a standalone collider's object is in.
  btCollisionWorld& WorldOf(const ColliderProxy& p);
  int LayerGroup(int layer) const { return static_cast<int>(1u << layer); }
  int LayerMaskOf(int layer) const { return static_cast<int>(~ignore_[layer]); }
  LibraryMirror& Mirror();
  void DropMirror();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  SphereBoxAlgorithms sphereBox_;
  TriggerSpace triggers_{*this};
  std::unique_ptr<TriggerDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btOverlapFilterCallback> noPairs_;
  std::unique_ptr<QueryTree> triggerBroadphase_;
  std::unique_ptr<btCollisionWorld> triggerWorld_;
  std::unique_ptr<LibraryMirror> mirror_;  // measuring only

  std::vector<ColliderProxy*> colliders_;  // owned; swap-removed
  std::vector<BodyProxy*> bodies_;         // owned; swap-removed
  ColliderIds byId_;
  ColliderMoves moves_;
  bool anyDirty_ = false;  // some collider waits for its owner to be found
  bool refilter_ = false;  // the layer matrix changed since the last sync
  std::array<uint32_t, 32> ignore_{};
};

}  // namespace engine::detail
