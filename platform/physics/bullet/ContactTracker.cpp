#include "platform/physics/bullet/ContactTracker.h"

#include <algorithm>
#include <cassert>
#include <span>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/PhysicsWorld.h"

namespace engine::detail {

namespace {
uint32_t Low(uint64_t k) { return static_cast<uint32_t>(k); }
uint32_t High(uint64_t k) { return static_cast<uint32_t>(k >> 32); }

// How fast a side moved into the contact: its velocity before the solver answered it.
Vector3 ApproachVelocity(const btCollisionObject* o) {
  if (o->getUserIndex() != kBodyProxy) return Vector3::zero();
  return static_cast<const BodyProxy*>(o->getUserPointer())->preStepVelocity;
}
}  // namespace

unsigned ContactTracker::CallbackOf(Kind kind) {
  switch (kind) {
    case Kind::TriggerEnter:
      return kCallsTriggerEnter;
    case Kind::TriggerExit:
      return kCallsTriggerExit;
    case Kind::CollisionEnter:
      return kCallsCollisionEnter;
    case Kind::CollisionExit:
      return kCallsCollisionExit;
  }
  return 0;
}

void ContactTracker::Collect(PhysicsWorld& world) {
  current_.clear();
  btDispatcher& d = *world.world().getDispatcher();
  int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderProxy* a = PhysicsWorld::Resolve(oa, pt.m_index0);
      ColliderProxy* b = PhysicsWorld::Resolve(ob, pt.m_index1);
      if (!a || !b || a->trigger || b->trigger) break;
      current_.push_back({PairKey(a->id, b->id), i});
      break;
    }
  }
  SortByKey(current_, scratch_);  // over the workers when there are many
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                 current_.end());
}

void ContactTracker::Merge(const std::vector<uint64_t>& triggers,
                           const std::vector<const Touch*>& collisions, std::vector<Change>& out) {
  out.clear();
  size_t i = 0, j = 0;
  while (i < triggers.size() || j < collisions.size()) {
    if (j == collisions.size() || (i < triggers.size() && triggers[i] < collisions[j]->key))
      out.push_back({triggers[i++], nullptr});
    else
      out.push_back({collisions[j]->key, collisions[j]}), ++j;
  }
}

void ContactTracker::Gather(PhysicsWorld& world) {
  Collect(world);
  // Both collision lists are sorted by key: one merge finds what ended and what began.
  collisionsEnded_.clear();
  collisionsBegan_.clear();
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      collisionsEnded_.push_back(&previous_[i++]);
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      collisionsBegan_.push_back(&current_[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  const TriggerDispatcher& d = world.dispatcher();
  Merge(d.triggerEnded(), collisionsEnded_, ended_);
  Merge(d.triggerBegan(), collisionsBegan_, began_);
  // A pair that ended on one side and began on another (two triggers the library now orders
  // the other way, a collider that became a trigger) touched before and touches now: no change.
  for (size_t e = 0, b = 0; e < ended_.size() && b < began_.size();) {
    if (ended_[e].key < began_[b].key) {
      ++e;
    } else if (began_[b].key < ended_[e].key) {
      ++b;
    } else {
      ended_[e++].key = began_[b++].key = 0;  // no pair has key 0: ids start at 1
    }
  }
  queue_.clear();
  collisions_.clear();
  for (const Change& c : ended_)
    if (c.key)
      queue_.push_back({c.collision ? Kind::CollisionExit : Kind::TriggerExit, High(c.key),
                        Low(c.key), kNoCollision});
  for (const Change& c : began_) {
    if (!c.key) continue;
    if (c.collision)
      QueueCollision(world, *c.collision, Kind::CollisionEnter);
    else
      queue_.push_back({Kind::TriggerEnter, High(c.key), Low(c.key), kNoCollision});
  }
  touching_ = current_.size() + d.triggerTouching();
  previous_.swap(current_);
}

void ContactTracker::QueueCollision(PhysicsWorld& world, const Touch& t, Kind kind) {
  Event e{kind, High(t.key), Low(t.key), static_cast<uint32_t>(collisions_.size())};
  Collision& forA = collisions_.emplace_back()[0];
  Collision& forB = collisions_.back()[1];
  const btPersistentManifold* m =
      world.world().getDispatcher()->getManifoldByIndexInternal(t.manifold);
  ColliderProxy* a = world.FindById(e.idA);
  ColliderProxy* b = world.FindById(e.idB);
  // The manifold's first body may be either side of the pair.
  bool swapped = PhysicsWorld::Resolve(m->getBody0(), m->getContactPoint(0).m_index0) != a;
  const btCollisionObject* objA = swapped ? m->getBody1() : m->getBody0();
  const btCollisionObject* objB = swapped ? m->getBody0() : m->getBody1();
  forA.collider = b->collider;
  forB.collider = a->collider;
  forA.rigidbody = b->collider->attachedRigidbody();
  forB.rigidbody = a->collider->attachedRigidbody();
  for (int j = 0; j < m->getNumContacts(); ++j) {
    const btManifoldPoint& pt = m->getContactPoint(j);
    // Bullet's normal points from body 1 towards body 0.
    Vector3 n = FromBt(pt.m_normalWorldOnB);
    Vector3 onA = FromBt(swapped ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
    Vector3 onB = FromBt(swapped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
    if (swapped) n = -n;
    forA.contacts.push_back({onB, n, pt.getDistance()});
    forB.contacts.push_back({onA, -n, pt.getDistance()});
  }
  Vector3 rel = ApproachVelocity(objA) - ApproachVelocity(objB);
  forA.relativeVelocity = rel;
  forB.relativeVelocity = -rel;
  queue_.push_back(e);
}

void ContactTracker::Deliver(PhysicsWorld& world, const World& scene) {
  // Callbacks may add or remove colliders, and a step may come from one: the queue is ours.
  delivering_.swap(queue_);
  deliveringCollisions_.swap(collisions_);
  queue_.clear();
  collisions_.clear();
  queries_.clear();
  for (const Event& e : delivering_) {
    const unsigned callback = CallbackOf(e.kind);
    queries_.push_back({e.idA, callback});
    queries_.push_back({e.idB, callback});
  }
  receivers_.Find(scene, world, queries_);
  for (size_t i = 0; i < delivering_.size(); ++i) {
    Send(world, scene, delivering_[i], 2 * i);
    Send(world, scene, delivering_[i], 2 * i + 1);
  }
  delivering_.clear();
  deliveringCollisions_.clear();
}

void ContactTracker::Snapshot(const World& scene, const Event& e, size_t side,
                              const Collider& mine) {
  targets_.clear();
  auto add = [this](std::span<Component* const> comps) {
    for (Component* c : comps) targets_.emplace_back(c);
  };
  if (receivers_.current(scene)) {
    assert(receivers_.side(side).collider == &mine && "collider ids are never reused");
    Rigidbody* rb = receivers_.side(side).body;
    const bool withBody = rb && rb->isActiveAndEnabled();
    add(receivers_.receivers(side, withBody));
    return;
  }
  // The hierarchy changed since the receivers were found: look again, as they are now.
  hearing_.clear();
  const unsigned callback = CallbackOf(e.kind);
  ContactReceivers::CollectHearing(mine.gameObject(), callback, hearing_);
  Rigidbody* rb = mine.attachedRigidbody();
  if (rb && &rb->gameObject() != &mine.gameObject())
    ContactReceivers::CollectHearing(rb->gameObject(), callback, hearing_);
  add(hearing_);
}

Rigidbody* ContactTracker::OtherBody(const World& scene, size_t side, const Collider& c) const {
  if (!receivers_.current(scene)) return c.attachedRigidbody();
  Rigidbody* rb = receivers_.side(side ^ 1).body;
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

bool ContactTracker::Present(const PhysicsWorld& world, const Event& e, size_t side,
                             Collider*& mine, Collider*& theirs) const {
  if (receivers_.collidersAsFound(world)) {
    mine = receivers_.side(side).collider;
    theirs = receivers_.side(side ^ 1).collider;
  } else {
    const bool isB = side & 1;
    ColliderProxy* me = world.FindById(isB ? e.idB : e.idA);
    ColliderProxy* them = world.FindById(isB ? e.idA : e.idB);
    mine = me ? me->collider : nullptr;
    theirs = them ? them->collider : nullptr;
  }
  return mine && theirs;
}

void ContactTracker::Call(const World& scene, const Event& e, size_t side, Component& comp,
                          Collider& theirs) {
  switch (e.kind) {
    case Kind::TriggerEnter:
      comp.OnTriggerEnter(theirs);
      break;
    case Kind::TriggerExit:
      comp.OnTriggerExit(theirs);
      break;
    case Kind::CollisionEnter:
      comp.OnCollisionEnter(deliveringCollisions_[e.collision][side & 1]);
      break;
    case Kind::CollisionExit: {
      Collision exit;
      exit.collider = &theirs;
      exit.rigidbody = OtherBody(scene, side, theirs);
      comp.OnCollisionExit(exit);
      break;
    }
  }
}

void ContactTracker::Send(PhysicsWorld& world, const World& scene, const Event& e, size_t side) {
  // Nobody on that side hears this kind of change: nothing to look up or call.
  const ContactReceivers::Side& found = receivers_.side(side);
  const bool current = receivers_.current(scene);
  if ((found.own | found.onBody) == 0 && current) return;
  Collider *mine, *theirs;
  if (!Present(world, e, side, mine, theirs)) return;
  if (current) {
    // A single receiver needs no snapshot: no later call of this side could find it gone.
    Rigidbody* rb = found.body;
    std::span<Component* const> hearing =
        receivers_.receivers(side, rb && rb->isActiveAndEnabled());
    if (hearing.size() == 1) {
      if (hearing[0]->isActiveAndEnabled()) Call(scene, e, side, *hearing[0], *theirs);
      return;
    }
  }
  // The components as they are now (callbacks may add or remove some), kept by reference; the
  // body's object hears about its children's contacts too.
  Snapshot(scene, e, side, *mine);
  for (RefBase& r : targets_) {
    auto* comp = static_cast<Component*>(r.object());
    if (!comp || !comp->isActiveAndEnabled()) continue;
    if (!Present(world, e, side, mine, theirs)) break;
    Call(scene, e, side, *comp, *theirs);
  }
  targets_.clear();  // lets go of the components, keeps the room
}

}  // namespace engine::detail
