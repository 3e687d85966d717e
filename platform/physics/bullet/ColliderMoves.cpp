/*
 * Turns each collider that isn't dirty into at most one piece of Work and passes the pieces to
 * apply in slot order. Check picks the route: ranges looked at and then applied on the calling
 * thread, or Pipeline, where one thread applies while the others look. Both routes fill ranges_
 * through CheckRange and CheckOne; in the pipeline a range's entry in states_ decides who fills
 * its list and when that list may be read.
 */
#include "platform/physics/bullet/ColliderMoves.h"

#include <algorithm>
#include <cassert>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Workers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/QueryTree.h"

namespace engine::detail {

void ColliderMoves::Check(const std::vector<ColliderProxy*>& colliders,
                          const QueryTree& triggerTree, bool pairing, const Apply& apply) {
  const size_t n = colliders.size();
  // Rounds up so that a partial last range is still looked at: 600 colliders give (600 + 255) /
  // 256 = 3 ranges, the last holding 88. With 511 or fewer there is one run over the whole list.
  const size_t runs = n < kSpreadFrom ? 1 : (n + kRange - 1) / kRange;
  // Grown before the threads start, since they fill different elements at once and a resize would
  // move the lists under them.
  if (ranges_.size() < runs) ranges_.resize(runs);
  if (runs > 1 && Workers::Threads() > 1) {
    Pipeline(runs, colliders, triggerTree, pairing, apply);
    return;
  }
  // Looking at everything before the first apply meets the pair filter's need for up-to-date
  // records without any waiting.
  for (size_t r = 0; r < runs; ++r)
    CheckRange(r, runs == 1 ? n : kRange, colliders, triggerTree, false);
  for (size_t r = 0; r < runs; ++r)
    for (const Work& w : ranges_[r]) apply(w);
}

void ColliderMoves::CheckRange(size_t r, size_t per, const std::vector<ColliderProxy*>& colliders,
                               const QueryTree& triggerTree, bool inPlace) {
  std::vector<Work>& mine = ranges_[r];
  mine.clear();
  for (size_t i = r * per, end = std::min(colliders.size(), i + per); i < end; ++i)
    if (!colliders[i]->dirty) CheckOne(*colliders[i], triggerTree, inPlace, mine);
}

bool ColliderMoves::Take(size_t r, const std::vector<ColliderProxy*>& colliders,
                         const QueryTree& triggerTree) {
  uint8_t free = kFree;
  // Only one thread can move a range from free to taken, so its list and its colliders' records
  // have a single writer.
  if (!states_[r].compare_exchange_strong(free, kTaken, std::memory_order_acquire)) return false;
  CheckRange(r, kRange, colliders, triggerTree, true);
  // The release pairs with the acquire in WaitFor: a thread that reads kDone also sees the
  // finished list and the updated records.
  states_[r].store(kDone, std::memory_order_release);
  return true;
}

namespace {
// What the work a few pieces ahead touches first, in stages: the proxies (the looks left them in
// other cores' caches), then a relink's neighbours and a refit's leaf, then the leaf's parent,
// then its sibling and grandparent. Each stage reads only what the one before fetched, and only
// from nodes live at that moment (the tree changes as the work goes): the rest are hints.
void Prefetch(const std::vector<ColliderMoves::Work>& work, size_t i) {
  using Kind = ColliderMoves::Kind;
  // Null past the end of the list and for Flip, Part and Rebuild, whose work carries no proxy, so
  // one test covers both.
  auto ahead = [&](size_t k) -> const btDbvtProxy* {
    if (i + k >= work.size()) return nullptr;
    return static_cast<const btDbvtProxy*>(work[i + k].proxy);
  };
  auto refit = [&](size_t k) { return i + k < work.size() && work[i + k].kind == Kind::Refit; };
  if (const btDbvtProxy* p = ahead(8)) __builtin_prefetch(p, 1);
  if (const btDbvtProxy* p = ahead(4)) {
    if (refit(4)) {
      __builtin_prefetch(p->leaf, 1);
    } else {
      if (p->links[0]) __builtin_prefetch(p->links[0], 1);
      if (p->links[1]) __builtin_prefetch(p->links[1], 1);
    }
  }
  if (refit(2))
    if (const btDbvtNode* parent = ahead(2)->leaf->parent) __builtin_prefetch(parent, 1);
  if (refit(1)) {
    const btDbvtNode* leaf = ahead(1)->leaf;
    if (const btDbvtNode* parent = leaf->parent) {
      __builtin_prefetch(parent->childs[parent->childs[0] == leaf ? 1 : 0], 1);
      if (parent->parent) __builtin_prefetch(parent->parent, 1);
    }
  }
}

void WaitFor(const std::atomic<uint8_t>& state, uint8_t value) {
  for (int spins = 0; state.load(std::memory_order_acquire) != value; ++spins) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    if (spins % 64 == 63) std::this_thread::yield();
  }
}
}  // namespace

void ColliderMoves::Pipeline(size_t runs, const std::vector<ColliderProxy*>& colliders,
                             const QueryTree& triggerTree, bool pairing, const Apply& apply) {
  if (stateCount_ < runs) {
    states_ = std::make_unique<std::atomic<uint8_t>[]>(runs);
    stateCount_ = runs;
  }
  for (size_t r = 0; r < runs; ++r) states_[r].store(kFree, std::memory_order_relaxed);
  std::atomic<size_t> next{0};
  // Work that runs the pair filter reads other colliders' records: it waits for every look.
  auto filtered = [&](const Work& w) {
    return w.kind == Kind::Rebuild || (pairing && w.kind == Kind::Refit && !w.trigger);
  };
  auto applyAll = [&] {
    size_t looked = 0;  // ranges known to be looked at, from the first
    for (size_t r = 0; r < runs; ++r) {
      if (!Take(r, colliders, triggerTree)) WaitFor(states_[r], kDone);
      looked = std::max(looked, r + 1);
      const std::vector<Work>& work = ranges_[r];
      for (size_t i = 0; i < work.size(); ++i) {
        const Work& w = work[i];
        Prefetch(work, i);
        if (looked < runs && filtered(w)) {
          // Takes over unclaimed ranges instead of idling. With 4 ranges and a Rebuild in the
          // first, looked is 1, so ranges 1 to 3 are finished here; setting it to 4 then spares
          // later pieces the wait.
          for (size_t k = looked; k < runs; ++k)
            if (!Take(k, colliders, triggerTree)) WaitFor(states_[k], kDone);
          looked = runs;
        }
        apply(w);
      }
    }
  };
  // One thread applies (the first to start, usually the caller); every other one looks.
  const auto threads = static_cast<size_t>(Workers::Threads());
  Workers::For(threads, [&](size_t who) {
    if (who == 0) {
      applyAll();
      return;
    }
    // The applier doesn't advance this counter, so a looker may draw a range already taken; Take
    // then returns false and it moves on.
    for (size_t r; (r = next.fetch_add(1, std::memory_order_relaxed)) < runs;)
      Take(r, colliders, triggerTree);
  });
}

void ColliderMoves::CheckOne(ColliderProxy& p, const QueryTree& triggerTree, bool inPlace,
                             std::vector<Work>& out) {
  const Collider& c = *p.collider;
  const auto slot = static_cast<uint32_t>(p.slot);
  if (c.isTrigger != p.trigger) {
    out.push_back({slot, Kind::Flip, p.trigger, nullptr, {}, {}});
    return;
  }
  if (p.body) {
    out.push_back({slot, Kind::Part, p.trigger, nullptr, {}, {}});
    return;
  }
  const Transform& t = p.object->transform();
  const Vector3 pos = t.position();
  const Quaternion rot = t.rotation();
  const ColliderShape shape = c.ScaledShape(t.lossyScale());
  const int layer = p.object->layer();
  const bool detect = !p.ownerRb || p.ownerRb->detectCollisions;
  const bool moved = pos != p.position || rot != p.rotation;
  // Stored after the comparison but before the Rebuild test, so a collider that moved and changed
  // shape together is handed back with its new pose recorded.
  p.position = pos;
  p.rotation = rot;
  if (shape != p.shape || layer != p.layer || detect != p.detect) {
    p.shape = shape;
    p.layer = layer;
    p.detect = detect;
    out.push_back({slot, Kind::Rebuild, p.trigger, nullptr, {}, {}});
    return;
  }
  if (!moved) return;
  assert(p.object_ && "a standalone collider past its owner check has its library object");
  btCollisionObject& o = *p.object_;
  // The shape's center turns with the collider. At (10, 0, 0), rotated half a turn about y, a
  // center of (1, 0, 0) puts the library object at (9, 0, 0).
  o.setWorldTransform(ToBt(p.position + p.rotation * p.shape.center, p.rotation));
  Work w{slot, Kind::Refit, p.trigger, o.getBroadphaseHandle(), {}, {}};
  LibraryBox(o, w.min, w.max);
  if (p.trigger) {
    if (triggerTree.RefitInPlace(*w.proxy, w.min, w.max)) return;
  } else if (inPlace && TakeInPlace(*w.proxy, w.min, w.max)) {
    w.kind = Kind::Restage;
  }
  out.push_back(w);
}

}  // namespace engine::detail
