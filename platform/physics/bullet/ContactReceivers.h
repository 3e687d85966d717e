#pragma once
// ContactReceivers: who hears of each side of the contact changes about to be delivered, found
// over engine::Workers before the first callback: the side's collider, the Rigidbody on its
// object or above it, and the components of the collider's object (then of the body's object,
// when that is another one) whose class overrides the change's callback.
//
// What was found holds while the hierarchy is as it was then (World::HierarchyChangedSince: no
// object made, removed or re-parented, no component added; components are only freed after
// such a change). Delivery asks current() before trusting it and looks again otherwise; whether
// the body and the receivers are enabled is read at delivery, as it may change at any time.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/World.h"

namespace engine {
class Collider;
class Component;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

class PhysicsWorld;

class ContactReceivers {
 public:
  /// One side of a change: the id of the collider hearing of it, and the callback it hears
  /// (one of the contact kCalls... flags).
  struct Query {
    uint32_t self;
    unsigned callback;
  };
  struct Side {
    /// Null when the collider had left the world: nothing is delivered to it.
    Collider* collider = nullptr;
    /// The nearest Rigidbody on the collider's object or above it, enabled or not.
    Rigidbody* body = nullptr;
    uint32_t first = 0;            // in its range's receivers
    uint32_t own = 0, onBody = 0;  // on the collider's object, then on the body's other object
  };

  /// Sides looked at by one worker at a time; a side's answer depends on it alone.
  static constexpr size_t kRange = 256;

  /// Finds every query's side, in index ranges of kRange spread over the workers.
  void Find(const World& world, const PhysicsWorld& physics, const std::vector<Query>& queries);
  /// True while no collider has left `physics` since the last Find: each side's collider is
  /// then still the one its id finds (ids are never reused).
  bool collidersAsFound(const PhysicsWorld& physics) const;
  /// True while what the last Find found still holds.
  bool current(const World& world) const {
    World::HierarchyStamp s = stamp_;
    return !world.HierarchyChangedSince(s);
  }
  const Side& side(size_t i) const { return sides_[i]; }
  /// Side i's receivers on its collider's object, then (`withBody`) those on its body's object.
  std::span<Component* const> receivers(size_t i, bool withBody) const {
    const Side& s = sides_[i];
    return {ranges_[i / kRange].data() + s.first, s.own + (withBody ? s.onBody : 0u)};
  }

  /// Appends the components of `go` that hear `callback` to `out`, in order.
  static void CollectHearing(const GameObject& go, unsigned callback, std::vector<Component*>& out);

 private:
  void FindRange(const PhysicsWorld& physics, const std::vector<Query>& queries, size_t range);

  std::vector<Side> sides_;
  std::vector<std::vector<Component*>> ranges_;  // kept between steps: no allocation once grown
  World::HierarchyStamp stamp_;
  uint64_t removals_ = 0;  // the physics world's collider removals at the last Find
};

}  // namespace engine::detail
