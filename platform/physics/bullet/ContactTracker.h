#pragma once
// ContactTracker: what began and ended since the last step (trigger pairs as the dispatcher's
// trigger sensing compared them, collisions from its contact manifolds, so the cost follows
// the broadphase's pairs), and the delivery of those changes to the components of both
// objects.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"
#include "platform/physics/bullet/ContactReceivers.h"
#include "platform/physics/bullet/KeySort.h"

class btDispatcher;

namespace engine {
class World;
}

namespace engine::detail {

class PhysicsWorld;

class ContactTracker {
 public:
  /// Reads the pairs touching now and queues their begins and ends against the last step.
  void Gather(PhysicsWorld& world);
  /// Delivers the queued changes: ends first, then begins, each to side A then side B, each
  /// side's components in order. A side that left the world during delivery gets nothing
  /// more, and its pairs end silently. Who hears what is found over the workers first (see
  /// ContactReceivers); the callbacks run here, on the calling thread.
  void Deliver(PhysicsWorld& world, const World& scene);
  size_t touching() const { return touching_; }

 private:
  /// A colliding pair (trigger pairs are tracked by TriggerSpace).
  struct Touch {
    uint64_t key;  // (smaller id << 32) | larger id
    int manifold;  // index of a manifold of the pair in this step
  };
  /// A pair that began or ended: a collision's touch, or none for a trigger pair.
  struct Change {
    uint64_t key;
    const Touch* collision;
  };
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  /// Kept small: a step may queue thousands, and only collisions carry reports.
  struct Event {
    Kind kind;
    uint32_t idA, idB;
    uint32_t collision;  // a collision's reports for A and B, in collisions_; else kNoCollision
  };
  static constexpr uint32_t kNoCollision = ~0u;

  /// The component callback (a kCalls... flag) a change of this kind calls.
  static unsigned CallbackOf(Kind kind);
  void Collect(PhysicsWorld& world);
  /// Both kinds' changes merged in key order into `out`.
  static void Merge(const std::vector<uint64_t>& triggers,
                    const std::vector<const Touch*>& collisions, std::vector<Change>& out);
  void QueueCollision(PhysicsWorld& world, const Touch& t, Kind kind);
  /// Both sides' colliders while both are in the world; false once either has left.
  bool Present(const PhysicsWorld& world, const Event& e, size_t side, Collider*& mine,
               Collider*& theirs) const;
  /// Calls `comp`'s callback for side `side` of `e`.
  void Call(const World& scene, const Event& e, size_t side, Component& comp, Collider& theirs);
  /// Delivers side `side` (2 * event + 0 for A, + 1 for B) of `e`.
  void Send(PhysicsWorld& world, const World& scene, const Event& e, size_t side);
  /// Side `side`'s receivers as they are now, into targets_.
  void Snapshot(const World& scene, const Event& e, size_t side, const Collider& mine);
  /// The body of the collider `c`, the other side of `e` from `side`, as it is now.
  Rigidbody* OtherBody(const World& scene, size_t side, const Collider& c) const;

  std::vector<Touch> current_, previous_;  // collisions, sorted by key
  KeySortScratch<Touch> scratch_;
  std::vector<const Touch*> collisionsEnded_, collisionsBegan_;
  std::vector<Change> ended_, began_;
  size_t touching_ = 0;
  std::vector<Event> queue_, delivering_;  // swapped: no allocation once grown
  std::vector<std::array<Collision, 2>> collisions_, deliveringCollisions_;  // swapped likewise
  std::vector<ContactReceivers::Query> queries_;  // both sides of each queued event
  ContactReceivers receivers_;
  std::vector<Component*> hearing_;  // a live look's, kept between calls
  std::vector<RefBase> targets_;     // Send's, kept between calls
};

}  // namespace engine::detail
