/*
 * Resolves each query to its collider, nearest body and listening components, so delivery can look
 * them up by index. Find records the hierarchy stamp and removal count, then has each range fill
 * its own stretch of sides_ and its own list in ranges_, so no two workers write to the same
 * element.
 */
#include "platform/physics/bullet/ContactReceivers.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Workers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/PhysicsWorld.h"

namespace engine::detail {

void ContactReceivers::CollectHearing(const GameObject& go, unsigned callback,
                                      std::vector<Component*>& out) {
  if (!(go.componentCallbacks() & callback)) return;
  for (const auto& c : go.components())
    if (c && (c->type().callbacks & callback)) out.push_back(c.get());
}

void ContactReceivers::Find(const World& world, const PhysicsWorld& physics,
                            const std::vector<Query>& queries) {
  // Called for its update of stamp_, which current() later compares; the result is not needed
  // here.
  world.HierarchyChangedSince(stamp_);
  removals_ = physics.colliderRemovals();
  sides_.resize(queries.size());
  const size_t ranges = (queries.size() + kRange - 1) / kRange;
  if (ranges_.size() < ranges) ranges_.resize(ranges);
  Workers::For(ranges, [&](size_t r) { FindRange(physics, queries, r); });
}

bool ContactReceivers::collidersAsFound(const PhysicsWorld& physics) const {
  return physics.colliderRemovals() == removals_;
}

void ContactReceivers::FindRange(const PhysicsWorld& physics, const std::vector<Query>& queries,
                                 size_t range) {
  std::vector<Component*>& out = ranges_[range];
  out.clear();
  const size_t end = std::min(queries.size(), (range + 1) * kRange);
  for (size_t i = range * kRange; i < end; ++i) {
    Side& s = sides_[i];
    // Clears the previous answer, so a query whose collider is gone keeps a null collider and zero
    // counts.
    s = {};
    const ColliderProxy* p = physics.FindById(queries[i].self);
    if (!p) continue;
    const GameObject& go = p->collider->gameObject();
    s.collider = p->collider;
    // An index, because a pointer would dangle when out grows. With 5 entries already there, 2
    // receivers here and 1 on the body's object give first 5, own 2, onBody 1.
    s.first = static_cast<uint32_t>(out.size());
    CollectHearing(go, queries[i].callback, out);
    s.own = static_cast<uint32_t>(out.size()) - s.first;
    s.body = Rigidbody::NearestTo(go);
    if (s.body && &s.body->gameObject() != &go) {
      CollectHearing(s.body->gameObject(), queries[i].callback, out);
      s.onBody = static_cast<uint32_t>(out.size()) - s.first - s.own;
    }
  }
}

}  // namespace engine::detail
