#include "platform/physics/bullet/TriggerDispatcher.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "platform/core/FramePhases.h"
#include "platform/physics/bullet/Proxies.h"
#include "platform/physics/bullet/ShapeBuilder.h"
#include "platform/physics/bullet/TriggerSpace.h"

namespace engine::detail {

namespace {
const ColliderProxy* TriggerOf(const btCollisionObject& o) {
  if (o.getUserIndex() != kColliderProxy) return nullptr;
  auto* p = static_cast<const ColliderProxy*>(o.getUserPointer());
  return p->trigger ? p : nullptr;
}

// Sphere of radius r at world point c against a sphere, box or capsule; false: not handled here.
bool SphereAgainst(const btVector3& c, btScalar r, const btCollisionShape& s,
                   const btTransform& where, bool& overlap) {
  btScalar d2 = 0, radius = 0;
  if (!PointToCore(s, where, c, d2, radius)) return false;
  overlap = d2 < (r + radius) * (r + radius);
  return true;
}

btScalar BoxDistance2(const btVector3& h, const btVector3& p) {
  btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()),
              btClamped(p.z(), -h.z(), h.z()));
  return (p - q).length2();
}

// The ends of a capsule's segment in world space.
void SegmentOf(const btCapsuleShape& cap, const btTransform& t, btVector3& a, btVector3& b) {
  btVector3 axis(0, 0, 0);
  axis[cap.getUpAxis()] = cap.getHalfHeight();
  a = t(-axis);
  b = t(axis);
}

// Whether a face plane of the box (half extents h) keeps the segment ab farther than r on the
// outside, with room for rounding: then no point of the segment comes within r of the box, and
// no sample of the search below can either.
bool SegmentClear(const btVector3& h, const btVector3& a, const btVector3& b, btScalar r) {
  auto big = [](const btVector3& v) {
    return std::max({std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z())});
  };
  btScalar scale = 1 + std::max({big(a), big(b), big(h)});
  btScalar slack = r * btScalar(1e-3) + scale * btScalar(1e-4);
  for (int k = 0; k < 3; ++k) {
    btScalar lo = std::min(a[k], b[k]), hi = std::max(a[k], b[k]);
    if (lo - h[k] > r + slack || -h[k] - hi > r + slack) return true;
  }
  return false;
}

// A capsule against a box: the squared distance from the box along the capsule's segment is
// convex, so a golden-section search finds its least value.
bool CapsuleAgainstBox(const btCapsuleShape& cap, const btTransform& tc, const btBoxShape& box,
                       const btTransform& tb) {
  btVector3 a, b;
  SegmentOf(cap, tc, a, b);
  a = tb.invXform(a);
  b = tb.invXform(b);
  btVector3 h = box.getHalfExtentsWithMargin();
  btScalar r2 = cap.getRadius() * cap.getRadius();
  auto at = [&](btScalar t) { return BoxDistance2(h, a + (b - a) * t); };
  // Both ends count in the answer below, so an end inside decides it at once.
  if (at(0) < r2 || at(1) < r2) return true;
  if (SegmentClear(h, a, b, cap.getRadius())) return false;
  constexpr btScalar kGolden = 0.618034f;
  btScalar lo = 0, hi = 1;
  btScalar x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  btScalar f1 = at(x1), f2 = at(x2);
  for (int i = 0; i < 24 && std::min(f1, f2) >= r2; ++i) {
    if (f1 < f2) {
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - kGolden * (hi - lo), f1 = at(x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + kGolden * (hi - lo), f2 = at(x2);
    }
  }
  return std::min({f1, f2, at(0), at(1)}) < r2;
}

// Two boxes by the separating axis test: their 3 + 3 face normals and 9 edge crossings.
bool BoxAgainstBox(const btBoxShape& a, const btTransform& ta, const btBoxShape& b,
                   const btTransform& tb) {
  btVector3 ha = a.getHalfExtentsWithMargin(), hb = b.getHalfExtentsWithMargin();
  btMatrix3x3 r = ta.getBasis().transposeTimes(tb.getBasis());  // b's axes in a's frame
  btVector3 t = (tb.getOrigin() - ta.getOrigin()) * ta.getBasis();
  btScalar abs[3][3];
  // The small bias keeps crossings of nearly parallel edges from cancelling out.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) abs[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);
  for (int i = 0; i < 3; ++i) {
    btScalar rb = hb[0] * abs[i][0] + hb[1] * abs[i][1] + hb[2] * abs[i][2];
    if (std::fabs(t[i]) >= ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    btScalar ra = ha[0] * abs[0][j] + ha[1] * abs[1][j] + ha[2] * abs[2][j];
    btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) >= ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      btScalar ra = ha[i1] * abs[i2][j] + ha[i2] * abs[i1][j];
      btScalar rb = hb[j1] * abs[i][j2] + hb[j2] * abs[i][j1];
      btScalar d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(d) >= ra + rb) return false;
    }
  }
  return true;
}

// Capsule-box pairs in either order; false: not such a pair.
bool CapsuleBox(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                const btTransform& tb, bool& overlap) {
  if (a.getShapeType() == CAPSULE_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    overlap = CapsuleAgainstBox(static_cast<const btCapsuleShape&>(a), ta,
                                static_cast<const btBoxShape&>(b), tb);
    return true;
  }
  if (b.getShapeType() == CAPSULE_SHAPE_PROXYTYPE && a.getShapeType() == BOX_SHAPE_PROXYTYPE)
    return CapsuleBox(b, tb, a, ta, overlap);
  return false;
}
}  // namespace

bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                   const btTransform& tb) {
  bool overlap = false;
  if (a.getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
      SphereAgainst(ta.getOrigin(), static_cast<const btSphereShape&>(a).getRadius(), b, tb,
                    overlap))
    return overlap;
  if (b.getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
      SphereAgainst(tb.getOrigin(), static_cast<const btSphereShape&>(b).getRadius(), a, ta,
                    overlap))
    return overlap;
  if (CapsuleBox(a, ta, b, tb, overlap)) return overlap;
  if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE)
    return BoxAgainstBox(static_cast<const btBoxShape&>(a), ta, static_cast<const btBoxShape&>(b),
                         tb);
  if (!a.isConvex() || !b.isConvex()) return false;
  const auto& ca = static_cast<const btConvexShape&>(a);
  const auto& cb = static_cast<const btConvexShape&>(b);
  // GJK on the shapes' cores: they overlap when the cores come closer than both margins.
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(&ca, ta, &cb, tb, tb.getOrigin() - ta.getOrigin(), r))
    return r.status == btGjkEpaSolver2::sResults::Penetrating;
  return r.distance < ca.getMargin() + cb.getMargin();
}

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config, TriggerSpace& triggers)
    : btCollisionDispatcher(config), triggers_(triggers) {}

void TriggerDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                  const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
  ended_.clear();
  began_.clear();
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
  FramePhases::Scope sensing(FramePhases::Phase::TriggerSensing);
  touching_ = triggers_.Step(ended_, began_);
}

void TestTrigger(const btCollisionObject& t, const btCollisionObject& other,
                 std::vector<uint64_t>& out) {
  const ColliderProxy& trigger = *TriggerOf(t);
  const btCollisionShape& shape = *t.getCollisionShape();
  const btTransform& where = t.getWorldTransform();
  auto test = [&](const ColliderProxy* p, const btCollisionShape& s, const btTransform& at) {
    if (p && ShapesOverlap(shape, where, s, at)) out.push_back(PairKey(trigger.id, p->id));
  };
  if (other.getUserIndex() == kColliderProxy) {
    test(static_cast<const ColliderProxy*>(other.getUserPointer()), *other.getCollisionShape(),
         other.getWorldTransform());
    return;
  }
  auto* b = static_cast<const BodyProxy*>(other.getUserPointer());
  if (!b->compound) {
    if (!b->parts.empty()) test(b->parts[0], *other.getCollisionShape(), other.getWorldTransform());
    return;
  }
  const btCompoundShape& compound = *b->compound;
  int n = std::min(compound.getNumChildShapes(), static_cast<int>(b->parts.size()));
  for (int i = 0; i < n; ++i)
    test(b->parts[i], *compound.getChildShape(i),
         other.getWorldTransform() * compound.getChildTransform(i));
}

}  // namespace engine::detail
