#include "platform/physics/bullet/ColliderMoves.h"

#include <algorithm>
#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Workers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/QueryTree.h"

namespace engine::detail {

void ColliderMoves::Check(const std::vector<ColliderProxy*>& colliders,
                          const QueryTree& triggerTree) {
  const size_t n = colliders.size();
  const size_t runs = n < kSpreadFrom ? 1 : (n + kRange - 1) / kRange;
  if (ranges_.size() < runs) ranges_.resize(runs);
  const bool inPlace = runs > 1 && Workers::Threads() > 1;
  Workers::For(runs, [&](size_t r) {
    std::vector<Work>& mine = ranges_[r];
    mine.clear();
    const size_t per = runs == 1 ? n : kRange;
    for (size_t i = r * per, end = std::min(n, i + per); i < end; ++i)
      if (!colliders[i]->dirty) CheckOne(*colliders[i], triggerTree, inPlace, mine);
  });
  work_.clear();
  for (size_t r = 0; r < runs; ++r) work_.insert(work_.end(), ranges_[r].begin(), ranges_[r].end());
}

void ColliderMoves::CheckOne(ColliderProxy& p, const QueryTree& triggerTree, bool inPlace,
                             std::vector<Work>& out) {
  const Collider& c = *p.collider;
  const auto slot = static_cast<uint32_t>(p.slot);
  if (c.isTrigger != p.trigger) {
    out.push_back({slot, Kind::Flip, nullptr, {}, {}, {}});
    return;
  }
  if (p.body) {
    out.push_back({slot, Kind::Part, nullptr, {}, {}, {}});
    return;
  }
  const Transform& t = p.object->transform();
  const Vector3 pos = t.position();
  const Quaternion rot = t.rotation();
  const ColliderShape shape = c.ScaledShape(t.lossyScale());
  const int layer = p.object->layer();
  const bool detect = !p.ownerRb || p.ownerRb->detectCollisions;
  const bool moved = pos != p.position || rot != p.rotation;
  p.position = pos;
  p.rotation = rot;
  if (shape != p.shape || layer != p.layer || detect != p.detect) {
    p.shape = shape;
    p.layer = layer;
    p.detect = detect;
    out.push_back({slot, Kind::Rebuild, nullptr, {}, {}, {}});
    return;
  }
  if (!moved) return;
  assert(p.object_ && "a standalone collider past its owner check has its library object");
  btCollisionObject& o = *p.object_;
  o.setWorldTransform(ToBt(p.position + p.rotation * p.shape.center, p.rotation));
  Work w{slot, Kind::Refit, o.getBroadphaseHandle(), {}, {}, {}};
  LibraryBox(o, w.min, w.max);
  if (p.trigger) {
    if (triggerTree.RefitInPlace(*w.proxy, w.min, w.max)) return;
  } else if (inPlace && TakeInPlace(*w.proxy, w.min, w.max)) {
    w.kind = Kind::Restage;
  }
  if (w.kind == Kind::Refit && inPlace) NodesOf(*w.proxy, w.nodes);
  out.push_back(w);
}

}  // namespace engine::detail
