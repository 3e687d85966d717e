#pragma once
// ContactTracker: which collider pairs touch after each step (trigger overlaps from the
// dispatcher's shape tests, collisions from its contact manifolds, so the cost follows the
// broadphase's pairs), what began and ended since the last step, and the delivery of those
// changes to the components of both objects.
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"
#include "platform/physics/bullet/KeySort.h"

class btDispatcher;

namespace engine::detail {

class PhysicsWorld;

class ContactTracker {
 public:
  /// Reads the pairs touching now and queues their begins and ends against the last step.
  void Gather(PhysicsWorld& world);
  /// Delivers the queued changes: ends first, then begins. A side that left the world during
  /// delivery gets nothing more, and its pairs end silently.
  void Deliver(PhysicsWorld& world);
  size_t touching() const { return current_.size(); }

 private:
  struct Touch {
    uint64_t key;  // (smaller id << 32) | larger id
    bool trigger;  // else a collision
    int manifold;  // index of a manifold of the pair in this step
  };
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  struct Event {
    Kind kind;
    uint32_t idA, idB;
    Collision forA, forB;  // collisions only
  };

  void Collect(PhysicsWorld& world);
  void QueueCollision(PhysicsWorld& world, const Touch& t, Kind kind);
  void Send(PhysicsWorld& world, const Event& e, uint32_t self, uint32_t other, const Collision& c);

  std::vector<Touch> current_, previous_;
  KeySortScratch<Touch> scratch_;
  std::vector<Event> queue_;
};

}  // namespace engine::detail
