/*
 * Runs one world's physics step and answers its queries, with the library work held behind Impl. A
 * step goes from transforms to library to transforms, and only then are contacts gathered and
 * delivered. Queries search two library worlds, one for solid shapes and one for triggers, map
 * library objects back to collider proxies and filter those by layer. Both query collectors depend
 * on a body's compound children standing in the same order as its parts.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cassert>

#include "platform/core/FramePhases.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ContactTracker.h"
#include "platform/physics/bullet/PhysicsWorld.h"
#include "platform/physics/bullet/ShapeBuilder.h"

namespace engine {

using detail::ColliderProxy;
using detail::PhysicsWorld;

// Members are destroyed in reverse order, so the contact tracker goes before the physics world it
// gathers from.
struct PhysicsSystem::Impl {
  World& owner;
  PhysicsWorld world;
  detail::ContactTracker contacts;
  explicit Impl(World& w) : owner(w) {}
};

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::PrepareFirstWorld() { detail::PhysicsWorld::Prepare(); }

void PhysicsSystem::Add(Collider& c) { impl_->world.Add(c); }
void PhysicsSystem::Remove(Collider& c) { impl_->world.Remove(c); }
void PhysicsSystem::Add(Rigidbody& rb) { impl_->world.Add(rb); }
void PhysicsSystem::Remove(Rigidbody& rb) { impl_->world.Remove(rb); }

void PhysicsSystem::FixedStep(float dt) {
  using FramePhases::Phase;
  PhysicsWorld& w = impl_->world;
  {
    FramePhases::Scope sync(Phase::PhysicsSync);
    // Sync must come before the library step, which would otherwise run on old poses, and
    // WriteBack after it, so contact callbacks read the transforms this step produced.
    w.Sync(true);
    w.StepLibrary(dt);  // its trigger sensing claims its own time
    w.WriteBack();
  }
  FramePhases::Scope contacts(Phase::Contacts);
  // Gathering finishes before delivery starts, because callbacks may change the world.
  impl_->contacts.Gather(w);
  impl_->contacts.Deliver(w, impl_->owner);
}

void PhysicsSystem::BeforeSceneUnload() { impl_->world.ClearPairs(); }

void PhysicsSystem::StepLibraryOnly(float dt) { impl_->world.MirrorStep(dt); }

void PhysicsSystem::DetectLibraryOnly() { impl_->world.MirrorDetect(); }

std::vector<uint64_t> PhysicsSystem::FindTriggerPairsOnly(bool baseline) {
  std::vector<uint64_t> pairs;
  impl_->world.FindTriggerPairs(baseline, pairs);
  return pairs;
}

PhysicsSystem::Stats PhysicsSystem::stats() const {
  return {impl_->world.colliders().size(), impl_->world.bodyCount(), impl_->contacts.touching()};
}

// ---------------------------------------------------------------- queries

namespace {
struct OverlapCollector final : btBroadphaseAabbCallback {
  btVector3 center;
  btScalar radius;
  int mask;
  std::vector<ColliderProxy*> found;

  // `where` is the shape's own world pose. The broadphase only compares boxes, so the exact sphere
  // test decides; the cheap layer test goes first.
  void Test(ColliderProxy* p, const btTransform& where) {
    if (!p || !LayerMask::Contains(mask, p->layer) || !p->btShape) return;
    if (detail::SphereTouches(*p->btShape, where, center, radius)) found.push_back(p);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == detail::kColliderProxy) {
      Test(PhysicsWorld::Resolve(o, -1), o->getWorldTransform());
      return true;
    }
    auto* b = static_cast<const detail::BodyProxy*>(o->getUserPointer());
    // Without a compound the body carries at most one part, placed at the body's own pose.
    if (!b->compound) {
      if (!b->parts.empty()) Test(b->parts[0], o->getWorldTransform());
      return true;
    }
    const btCompoundShape& compound = *b->compound;
    // Child i belongs to parts[i], and its pose is relative to the body, hence the product. The
    // loop stops at the shorter of the two lists.
    for (int i = 0; i < compound.getNumChildShapes() && i < static_cast<int>(b->parts.size()); ++i)
      Test(b->parts[i], o->getWorldTransform() * compound.getChildTransform(i));
    return true;
  }
};

struct ClosestHit final : btCollisionWorld::RayResultCallback {
  int mask;
  ColliderProxy* best = nullptr;
  btVector3 normal;

  // Lets every object through the library's group filter; layers are checked per hit instead,
  // since the parts of one body may be on different layers.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* p = PhysicsWorld::Resolve(r.m_collisionObject, child);
    // Returning the unchanged fraction leaves the ray at its present length, so a collider on an
    // unwanted layer does not hide one behind it.
    if (!p || !LayerMask::Contains(mask, p->layer)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = p;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};
}  // namespace

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, int layerMask) {
  PhysicsWorld& w = impl_->world;
  w.Sync(false);
  OverlapCollector q;
  q.center = detail::ToBt(center);
  q.radius = radius;
  q.mask = layerMask;
  btVector3 r(radius, radius, radius);
  w.world().getBroadphase()->aabbTest(q.center - r, q.center + r, q);
  w.triggerWorld().getBroadphase()->aabbTest(q.center - r, q.center + r, q);
  // The trees yield hits in no useful order, and solid and trigger hits come in separate runs;
  // sorting by id makes the result repeatable.
  std::sort(q.found.begin(), q.found.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
  std::vector<Collider*> out;
  out.reserve(q.found.size());
  for (ColliderProxy* p : q.found) out.push_back(p->collider);
  return out;
}

bool PhysicsSystem::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit) {
  PhysicsWorld& w = impl_->world;
  w.Sync(false);
  Vector3 dir = ray.direction.normalized();
  // A ray with no direction or no length meets nothing; `hit` is then left untouched, as on any
  // miss.
  if (dir.sqrMagnitude() == 0 || maxDistance <= 0) return false;
  btVector3 from = detail::ToBt(ray.origin), to = detail::ToBt(ray.origin + dir * maxDistance);
  ClosestHit cb;
  cb.mask = layerMask;
  w.world().rayTest(from, to, cb);
  // Sharing one callback carries the best fraction over: after a solid hit at 0.4, a trigger
  // counts only if it is nearer than that.
  w.triggerWorld().rayTest(from, to, cb);  // only hits closer than the best so far
  if (!cb.best) return false;
  if (hit) {
    hit->collider = cb.best->collider;
    // The direction has unit length, so the fraction scales straight to distance: 0.25 of a 40
    // unit ray is 10 units.
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = ray.origin + dir * hit->distance;
    hit->normal = detail::FromBt(cb.normal.normalized());
  }
  return true;
}

// ---------------------------------------------------------------- settings

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
  impl_->world.SetIgnore(a, b, ignore);
}
bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
  return impl_->world.Ignores(a, b);
}
// Read back from the library's world, so there is no second copy here to keep in step.
Vector3 PhysicsSystem::gravity() const { return detail::FromBt(impl_->world.world().getGravity()); }
void PhysicsSystem::SetGravity(Vector3 g) { impl_->world.SetGravity(detail::ToBt(g)); }

}  // namespace engine
