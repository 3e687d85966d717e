#pragma once
// PhysicsWorld: Bullet's world and the records of what was pushed into it. Sync() brings the
// library in line with the scene (new, changed, moved colliders and bodies) and is the only
// place library objects are made or re-made; WriteBack() copies dynamic bodies to transforms.
// Never calls game code.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/bullet/Proxies.h"
#include "platform/physics/bullet/TriggerDispatcher.h"

namespace engine::detail {

class PhysicsWorld {
 public:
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
  ColliderProxy* FindById(uint32_t id) const;

  // ---- Per step ----
  /// Pushes changes into the library: makes pending objects and, when `poses`, moves the ones
  /// whose transforms changed and applies body settings.
  void Sync(bool poses);
  void StepLibrary(float dt);
  /// Measuring baselines: the library's own step, or its collision detection alone, with every
  /// pair (triggers too) run by its own algorithms. Game state is not read back.
  void LibraryStep(float dt);
  void LibraryCollisionDetection();
  /// Only what any user of the library must do to move static colliders and triggers: their
  /// poses from the transforms, no other checks. Part of the measuring baseline.
  void PushPoses();
  void WriteBack();
  /// Forgets every broadphase pair at once. Before removing everything (a scene unload): the
  /// library's removal searches the whole pair list per object, so n removals cost n * pairs.
  void ClearPairs();

  // ---- Filtering ----
  /// The layer collision matrix; re-filters every pair when it changes.
  void SetIgnore(int a, int b, bool ignore);
  bool Ignores(int a, int b) const { return (ignore_[a] >> b) & 1u; }
  /// Gravity for every body that uses it, m/s^2.
  void SetGravity(const btVector3& g);
  /// The collider of a library object hit at compound child `childIndex` (-1 if not compound).
  static ColliderProxy* Resolve(const btCollisionObject* o, int childIndex);

  btDiscreteDynamicsWorld& world() { return *world_; }
  const TriggerDispatcher& dispatcher() const { return *dispatcher_; }
  const std::vector<ColliderProxy*>& colliders() const { return colliders_; }
  size_t bodyCount() const { return bodies_.size(); }

 private:
  friend struct PairFilter;
  void Detach(ColliderProxy& p);
  void RemoveStandalone(ColliderProxy& p);
  void BuildStandalone(ColliderProxy& p);
  void AssignOwner(ColliderProxy& p);
  void CheckCollider(ColliderProxy& p, bool poses);
  void MoveStandalone(ColliderProxy& p);
  void CheckBody(BodyProxy& b);
  void RebuildBody(BodyProxy& b);
  void RemoveBody(BodyProxy& b);
  void ApplySettings(BodyProxy& b);
  /// The body's collision shape: its one collider's own, else a compound of its parts.
  btCollisionShape* BodyShape(BodyProxy& b);
  void Refilter();
  /// Adds with the layer's bit as group and the layers it meets as mask (read by PairFilter).
  void AddToWorld(btCollisionObject& o, int layer);
  int LayerGroup(int layer) const { return static_cast<int>(1u << layer); }
  int LayerMaskOf(int layer) const { return static_cast<int>(~ignore_[layer]); }
  static std::unique_ptr<btBroadphaseInterface> MakeBroadphase();
  bool PassesFilter(const btCollisionObject& a, const btCollisionObject& b) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  // Sphere-box pairs (sensors around boxed bodies) get Bullet's analytic test instead of
  // GJK/EPA, which costs most of a step when spheres hold boxes deep inside them.
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_, boxSphere_;
  std::unique_ptr<TriggerDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<ColliderProxy*> colliders_;  // owned; swap-removed
  std::vector<BodyProxy*> bodies_;         // owned; swap-removed
  std::unordered_map<uint32_t, ColliderProxy*> byId_;
  uint32_t nextId_ = 1;
  bool anyDirty_ = false;  // some collider waits for its owner to be found
  bool refilter_ = false;  // the layer matrix changed since the last sync
  std::array<uint32_t, 32> ignore_{};
};

}  // namespace engine::detail
