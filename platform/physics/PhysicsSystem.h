#pragma once
// PhysicsSystem: the World's physics (Bullet underneath), made on first use through
// World::System<PhysicsSystem>().
//
// Frame hooks (see World.h): FixedStep(dt) pushes moved colliders and
// kinematic bodies into the library, steps it, writes dynamic bodies back to their transforms,
// then delivers the contacts that began or ended to the components of both objects (and of
// the object of a collider's body, when that is another object); ends go before begins.
// Contact callbacks may create, destroy, move and switch objects: deliveries run on a snapshot
// and check each side is still in the world before every call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ray.h"
#include "platform/core/WorldSystem.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class World;

class PhysicsSystem final : public WorldSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;
  /// Part of the first world's set-up made ahead on the calling thread (a front end's
  /// start-up thread; see detail::PhysicsWorld::Prepare). Nothing the world does changes.
  static void PrepareFirstWorld();
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  void FixedStep(float dt) override;
  /// Everything is about to leave the world: drops all pairs first so that is quick.
  void BeforeSceneUnload() override;

  // ---- Membership (Collider/Rigidbody OnEnable and OnDisable) ----
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);

  // ---- Queries (see Physics.h) ----
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask);
  bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit);

  // ---- Settings ----
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  Vector3 gravity() const;
  void SetGravity(Vector3 g);

  // ---- Measuring ----
  struct Stats {
    size_t colliders = 0;      // in the world
    size_t bodies = 0;         // rigid bodies in the world
    size_t touchingPairs = 0;  // trigger overlaps and collisions after the last step
  };
  Stats stats() const;
  /// The library's own step of the same world (collision detection and solver), with none of
  /// our checks, write-back or contact dispatch: a copy of every collider and body (the same
  /// shapes, the colliders' current poses, the bodies' state) in a library world of its own,
  /// every pair (triggers too) found by the library's broadphase and run by its own algorithms.
  /// The baseline the step's overhead is measured on; the copy is made on first use.
  void StepLibraryOnly(float dt);
  /// As StepLibraryOnly, but the library's collision detection alone (no bodies move).
  void DetectLibraryOnly();
  /// The step's trigger sensing alone, on the world as the last step left it: the keys
  /// ((smaller collider id << 32) | larger id) of the overlapping pairs with a trigger, in no
  /// particular order.
  /// With `baseline`, the least work that finds the same pairs instead: every box swept once
  /// along its longest ground axis on one thread, then the same pair filters and exact shape tests.
  /// Nothing is delivered.
  std::vector<uint64_t> FindTriggerPairsOnly(bool baseline);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
