// Sections (search for the "// ----" lines):
//   filtering                layer pairs and ignored pairs, gravity
//   lifetime                 broadphase, adding and removing colliders and bodies
//   standalone colliders     colliders without a body: building, owners, moves
//   bodies                   rigid bodies: rebuilding, shapes, settings
//   steps                    refiltering, syncing poses, pairs, the library mirror, write-back

#include "platform/physics/bullet/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <mutex>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BodiesWorld.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ShapeBuilder.h"

namespace engine::detail {

// ---------------------------------------------------------------- filtering

FilterInfo Describe(const btCollisionObject& o) {
  FilterInfo f;
  // The user index says which proxy type the user pointer holds, so the two must be set together
  // wherever an object is made. Mirror copies set them the same way, which lets one filter serve
  // both worlds.
  if (o.getUserIndex() == kBodyProxy) {
    auto* b = static_cast<const BodyProxy*>(o.getUserPointer());
    f.owner = b->rb;
    f.object = b->object;
    f.layer = b->layer;
    f.dynamic = !b->kinematic;
    // A body without parts reports no detection, which keeps its placeholder shape out of all
    // pairs.
    f.detect = b->detect && !b->parts.empty();
  } else {
    auto* p = static_cast<const ColliderProxy*>(o.getUserPointer());
    // A body's trigger is a standalone object, yet it still names the body as its owner here.
    f.owner = p->ownerRb;
    f.object = p->object;
    f.layer = p->layer;
    f.trigger = p->trigger;
    f.detect = p->detect;
  }
  return f;
}

namespace {
// The limit is on the squared distance: 1e-8 means points closer than 1e-4 count as equal.
bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-8f; }
// q and -q are the same rotation, with dot products of opposite sign, hence the absolute value.
bool Near(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-7f; }

// Pose of `p` relative to (pos, rot), the body's object.
void Relative(Vector3 pos, Quaternion rot, Vector3 p, Quaternion q, Vector3& outPos,
              Quaternion& outRot) {
  // Example: with the body at (1,0,0), turned a quarter about z so that its x axis points along
  // world y, a child at (3,0,0) is 2 away along world x and gets the relative position (0,-2,0).
  Quaternion inv = Quaternion::Inverse(rot);
  outPos = inv * (p - pos);
  outRot = inv * q;
}
}  // namespace

struct PairFilter final : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    // Layers first, from the proxies themselves: most pairs the tree finds stop here.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask)) return false;
    return world.PassesFilter(*static_cast<const btCollisionObject*>(a->m_clientObject),
                              *static_cast<const btCollisionObject*>(b->m_clientObject));
  }
  const PhysicsWorld& world;
};

// The trigger world's filter: its objects are there for queries only.
struct NoPairs final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override {
    return false;
  }
};

bool PhysicsWorld::PassesFilter(const btCollisionObject& a, const btCollisionObject& b) const {
  return PassesFilter(Describe(a), Describe(b));
}

bool PhysicsWorld::PassesFilter(const FilterInfo& a, const FilterInfo& b) const {
  if (!a.detect || !b.detect) return false;
  // The null test matters: two static colliders both have a null owner and would otherwise count
  // as one body's.
  if (a.owner && a.owner == b.owner) return false;  // a body never touches its own triggers
  if (a.object == b.object) return false;
  if (Ignores(a.layer, b.layer)) return false;
  // Has to come before the dynamic test: a standalone trigger and a kinematic body are both
  // non-dynamic, yet they must pair.
  if (a.trigger || b.trigger) return true;
  return a.dynamic || b.dynamic;  // static and kinematic colliders do not collide with each other
}

void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
  assert(a >= 0 && a < 32 && b >= 0 && b < 32 && "layers are 0..31");
  // Both rows are written so the answer is the same in either order: for layers 1 and 3, bit 3 of
  // row 1 and bit 1 of row 3. As they change together, row `a` alone shows whether anything
  // changed, and an unchanged setting costs no refilter.
  uint32_t before = ignore_[a];
  if (ignore) {
    ignore_[a] |= 1u << b;
    ignore_[b] |= 1u << a;
  } else {
    ignore_[a] &= ~(1u << b);
    ignore_[b] &= ~(1u << a);
  }
  // Existing pairs keep their state in the broadphase: everything is re-added next sync.
  if (ignore_[a] != before) refilter_ = true;
}

void PhysicsWorld::SetGravity(const btVector3& g) {
  world_->setGravity(g);
  for (BodyProxy* b : bodies_)
    if (b->body && b->useGravity) {
      // A body with no library object yet is skipped, as it takes the world's gravity when
      // RebuildBody adds it. The others are woken, since a sleeping body would stay where it is
      // under the new pull.
      b->body->setGravity(g);
      b->body->activate(true);
    }
}

// ---------------------------------------------------------------- lifetime

std::unique_ptr<btDbvtBroadphase> PhysicsWorld::MakeBroadphase() {
  auto dbvt = std::make_unique<btDbvtBroadphase>();
  // Reaching ahead, a moving box is re-fitted (and its pairs looked up again) every few steps
  // instead of nearly every step.
  dbvt->m_prediction = kPrediction;
  return dbvt;
}

namespace {
// Holds at most one collision configuration built ahead of the first world. The mutex guards both
// fields, so Prepare may run on another thread than the one that makes the world.
struct PreparedConfig {
  std::mutex mutex;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  bool worldMade = false;
};
PreparedConfig& Prepared() {
  // A local static is made on first use, and the language makes that initialisation thread-safe.
  static PreparedConfig prepared;
  return prepared;
}

std::unique_ptr<btDefaultCollisionConfiguration> TakeConfig() {
  PreparedConfig& p = Prepared();
  std::lock_guard lock(p.mutex);
  // Set even if nothing was prepared, so a Prepare that comes late does not build a configuration.
  p.worldMade = true;
  // Moving out leaves p.config null, so a second world builds its own rather than sharing this
  // one.
  return p.config ? std::move(p.config) : std::make_unique<btDefaultCollisionConfiguration>();
}
}  // namespace

void PhysicsWorld::Prepare() {
  PreparedConfig& p = Prepared();
  std::lock_guard lock(p.mutex);
  // Built while holding the lock: a world made meanwhile waits in TakeConfig and gets this one
  // instead of building another. A repeated call finds it in place and does nothing.
  if (!p.worldMade && !p.config) p.config = std::make_unique<btDefaultCollisionConfiguration>();
}

// The body world and the trigger world share one configuration and one dispatcher, and the mirror
// later borrows the configuration and the pair filter. They are passed as raw pointers, so the
// owners here must outlive their users.
PhysicsWorld::PhysicsWorld()
    : config_(TakeConfig()),
      dispatcher_(std::make_unique<TriggerDispatcher>(config_.get(), triggers_)),
      broadphase_(MakeBroadphase()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<BodiesWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get())),
      filter_(std::make_unique<PairFilter>(*this)),
      noPairs_(std::make_unique<NoPairs>()),
      triggerBroadphase_(std::make_unique<QueryTree>(kPrediction)),
      triggerWorld_(std::make_unique<btCollisionWorld>(dispatcher_.get(), triggerBroadphase_.get(),
                                                       config_.get())) {
  world_->setGravity(btVector3(0, -9.81f, 0));
  sphereBox_.RegisterWith(*dispatcher_);
  // Static colliders and triggers are kept asleep and updated by hand when they move.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  triggerWorld_->getPairCache()->setOverlapFilterCallback(noPairs_.get());
  triggerWorld_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Pairs go first, in one sweep, so the removals below have none left to search for. Colliders go
  // before bodies: Detach takes each out of its body's parts, so a body has none left when its
  // turn comes. Taking them from the back spares the swap in Remove.
  ClearPairs();
  while (!colliders_.empty()) Remove(*colliders_.back()->collider);
  while (!bodies_.empty()) Remove(*bodies_.back()->rb);
}

void PhysicsWorld::Add(Collider& c) {
  assert(!c.proxy_ && "collider added twice");
  auto* p = new ColliderProxy;
  p->id = byId_.Add(p);
  p->collider = &c;
  p->object = &c.gameObject();
  // The slot is the proxy's index in colliders_, which lets Remove find its place without a
  // search.
  p->slot = colliders_.size();
  colliders_.push_back(p);
  c.proxy_ = p;
  // No shape or object is made here; the flag sends the next Sync through the dirty colliders.
  anyDirty_ = true;
}

void PhysicsWorld::Remove(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  // Must come first: it takes the proxy out of its body and its world while the proxy is still
  // intact.
  Detach(*p);
  byId_.Remove(p->id);
  // The last proxy fills the gap and learns its new slot: removing slot 1 of four moves the one in
  // slot 3 to slot 1. If the removed proxy is itself the last, it is written over itself and then
  // popped.
  colliders_[p->slot] = colliders_.back();
  colliders_[p->slot]->slot = p->slot;
  colliders_.pop_back();
  c.proxy_ = nullptr;
  delete p;
}

void PhysicsWorld::Add(Rigidbody& rb) {
  assert(!rb.proxy_ && "rigid body added twice");
  auto* b = new BodyProxy;
  b->rb = &rb;
  b->object = &rb.gameObject();
  b->slot = bodies_.size();
  bodies_.push_back(b);
  // AssignOwner finds a body through this pointer, so a collider whose Rigidbody has not been
  // added here is treated as standalone.
  rb.proxy_ = b;
  // Colliders below may now belong to this body.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (c->proxy_) c->proxy_->dirty = true;
  anyDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b) return;
  // The library body and its compound go before the parts are let go, while the shapes they point
  // to still exist.
  RemoveBody(*b);
  for (ColliderProxy* p : b->parts) {
    p->body = nullptr;
    p->dirty = true;
  }
  // A body's triggers are not in its parts, so the whole list is searched for them. An owner
  // pointer left behind would outlive the proxy and could dangle.
  for (ColliderProxy* p : colliders_)
    if (p->ownerRb == &rb) {
      p->ownerRb = nullptr;
      p->dirty = true;
    }
  bodies_[b->slot] = bodies_.back();
  bodies_[b->slot]->slot = b->slot;
  bodies_.pop_back();
  rb.proxy_ = nullptr;
  delete b;
  anyDirty_ = true;
}

ColliderProxy* PhysicsWorld::Resolve(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kColliderProxy) return static_cast<ColliderProxy*>(o->getUserPointer());
  auto* b = static_cast<BodyProxy*>(o->getUserPointer());
  if (b->parts.empty()) return nullptr;
  // Children are added in the order of `parts`, so a child index is also a part index. An index
  // out of range, such as -1 for a shape that is no compound, falls back to the first part: with
  // three parts, 2 gives the third, while -1 and 3 give the first.
  int i = childIndex >= 0 && childIndex < static_cast<int>(b->parts.size()) ? childIndex : 0;
  return b->parts[i];
}

// ---------------------------------------------------------------- standalone colliders

void PhysicsWorld::AddToWorld(btCollisionObject& o, int layer, bool trigger) {
  (trigger ? *triggerWorld_ : *world_)
      .addCollisionObject(&o, LayerGroup(layer), LayerMaskOf(layer));
}

// Needs p.object_ to be set. The flags of the built object decide, not p.trigger, so an object is
// looked for in the world it was added to.
btCollisionWorld& PhysicsWorld::WorldOf(const ColliderProxy& p) {
  // Triggers are built without contact response.
  return p.object_->hasContactResponse() ? *world_ : *triggerWorld_;
}

void PhysicsWorld::RemoveStandalone(ColliderProxy& p) {
  if (!p.object_) return;
  // The mirror's copy uses the same shape, so it goes first, then the engine's object, and the
  // shape last.
  if (mirror_) mirror_->Forget(p);
  WorldOf(p).removeCollisionObject(p.object_.get());
  p.object_.reset();
  p.btShape.reset();
}

void PhysicsWorld::BuildStandalone(ColliderProxy& p) {
  RemoveStandalone(p);
  p.btShape = MakeShape(p.shape);
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(p.btShape.get());
  // Bullet places a shape by its origin, so the local centre is rotated and added to the object's
  // position.
  o->setWorldTransform(ToBt(p.position + p.rotation * p.shape.center, p.rotation));
  o->setUserPointer(&p);
  o->setUserIndex(kColliderProxy);
  o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                       (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  // Sleeps until moved: it is static, and a trigger pairs with nothing in the library.
  o->forceActivationState(ISLAND_SLEEPING);
  p.object_ = std::move(o);
  AddToWorld(*p.object_, p.layer, p.trigger);
}

void PhysicsWorld::Detach(ColliderProxy& p) {
  if (p.body) {
    auto& parts = p.body->parts;
    // erase keeps the order of the remaining parts; their indices are set anew when the dirty body
    // is rebuilt.
    parts.erase(std::remove(parts.begin(), parts.end(), &p), parts.end());
    p.body->dirty = true;
    // The old compound may still point to this shape, so the body keeps it alive until RemoveBody
    // has dropped the compound.
    if (p.btShape) p.body->retired.push_back(std::move(p.btShape));
    p.body = nullptr;
  }
  RemoveStandalone(p);
}

void PhysicsWorld::AssignOwner(ColliderProxy& p) {
  Collider& c = *p.collider;
  Transform& t = p.object->transform();
  Rigidbody* rb = c.attachedRigidbody();
  BodyProxy* b = rb ? rb->proxy_ : nullptr;
  // A collider that moved to another body, or to none, leaves the old one before its new state is
  // read.
  if (p.body && p.body != b) Detach(p);
  RemoveStandalone(p);
  p.ownerRb = b ? rb : nullptr;
  p.trigger = c.isTrigger;
  p.layer = p.object->layer();
  // A collider without a body has no switch for this and is always detected.
  p.detect = !b || rb->detectCollisions;
  p.position = t.position();
  p.rotation = t.rotation();
  p.shape = c.ScaledShape(t.lossyScale());
  p.dirty = false;
  if (b && !p.trigger) {
    // A part that stays with its body is already in the list and must not be added twice.
    if (!p.body) {
      p.body = b;
      b->parts.push_back(&p);
    }
    // The part gets its shape and relative pose in RebuildBody, which Sync runs after the owners
    // are settled.
    b->dirty = true;
    return;
  }
  // Reached by a part that has just become a trigger: it leaves the compound and stands alone,
  // while ownerRb still ties it to the body for the filter.
  if (p.body) Detach(p);
  BuildStandalone(p);
}

void PhysicsWorld::CheckPart(ColliderProxy& p) {
  Transform& t = p.object->transform();
  Vector3 pos = t.position();
  Quaternion rot = t.rotation();
  ColliderShape shape = p.collider->ScaledShape(t.lossyScale());
  BodyProxy& b = *p.body;
  if (shape != p.shape) b.dirty = true;
  // A part on the body's own object cannot shift relative to it, and a body already dirty needs no
  // further reason to be rebuilt.
  if (!b.dirty && p.object != b.object) {
    Vector3 rp;
    Quaternion rr;
    Relative(b.position, b.rotation, pos, rot, rp, rr);
    // Compared with a tolerance because world poses are recomputed as the body moves: an exact
    // test would take rounding for a shift and rebuild the body. It relies on b.position being
    // current, which is why Sync runs CheckBody first.
    if (!Near(rp, p.relPosition) || !Near(rr, p.relRotation)) b.dirty = true;
  }
  p.shape = shape;
  // RebuildBody derives the relative pose from these, so they are kept fresh even if nothing seems
  // to have changed.
  p.position = pos;
  p.rotation = rot;
  p.layer = p.object->layer();
}

bool PhysicsWorld::PairsPossible() const {
  // Pairs left from earlier count even with no dynamic body now, since a moving collider may have
  // to end them.
  if (world_->getPairCache()->getNumOverlappingPairs() > 0) return true;
  for (const BodyProxy* b : bodies_)
    if (b->body && !b->kinematic) return true;
  return false;
}

void PhysicsWorld::SyncColliders() {
  // Static colliders pair only with dynamic bodies: with none, their moves need no pair search.
  const bool pairs = PairsPossible();
  bool flipped = false;
  moves_.Check(colliders_, *triggerBroadphase_, pairs, [&](const ColliderMoves::Work& job) {
    switch (job.kind) {
      case ColliderMoves::Kind::Flip:
        // Only marked here; the owners are assigned after the pass, in the loop below.
        colliders_[job.slot]->dirty = flipped = true;
        break;
      case ColliderMoves::Kind::Part:
        CheckPart(*colliders_[job.slot]);
        break;
      case ColliderMoves::Kind::Rebuild:
        BuildStandalone(*colliders_[job.slot]);
        break;
      case ColliderMoves::Kind::Restage:
        Restage(*broadphase_, *job.proxy);
        break;
      case ColliderMoves::Kind::Refit: {
        // As updateSingleAabb does for a static object, with the box already taken.
        btBroadphaseProxy& proxy = *job.proxy;
        // The trigger tree keeps no pairs, so it needs no dispatcher. A solid collider takes the
        // full update, with its pair search, only if pairs can exist.
        if (job.trigger)
          triggerBroadphase_->setAabb(&proxy, job.min, job.max, nullptr);
        else if (pairs)
          broadphase_->setAabb(&proxy, job.min, job.max, world_->getDispatcher());
        else
          MoveUnpaired(*broadphase_, proxy, job.min, job.max);
        break;
      }
    }
  });
  // AssignOwner may mark bodies dirty in turn, so this has to finish before Sync reaches its
  // rebuild loop.
  if (flipped)
    for (ColliderProxy* p : colliders_)
      if (p->dirty) AssignOwner(*p);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::RemoveBody(BodyProxy& b) {
  if (!b.body) return;
  if (mirror_) mirror_->Forget(b);
  // The velocities are saved in the Rigidbody because the library body is about to go; RebuildBody
  // gives them to the next one, so a rebuild does not stop a moving body.
  b.rb->velocity_ = FromBt(b.body->getLinearVelocity());
  b.rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
  world_->removeRigidBody(b.body.get());
  // Users go before what they use: the body, then the compound, then the shapes that only the
  // compound still needed.
  b.body.reset();
  b.compound.reset();
  b.placeholder.reset();
  b.retired.clear();
}

void PhysicsWorld::RebuildBody(BodyProxy& b) {
  // Parts' old shapes may still be children of the old compound: drop the body first.
  RemoveBody(b);
  Rigidbody& rb = *b.rb;
  Transform& t = b.object->transform();
  b.position = t.position();
  b.rotation = t.rotation();
  b.kinematic = rb.isKinematic;
  b.detect = rb.detectCollisions;
  b.useGravity = rb.useGravity;
  b.freezeRotation = rb.freezeRotation;
  // Bullet reads mass 0 as immovable, so a mass of zero or less becomes a small positive one.
  // CheckBody applies the same floor; if the two differed, it would see a changed mass on each
  // sync.
  b.mass = rb.mass > 0 ? rb.mass : 1e-3f;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.layer = b.object->layer();

  for (size_t i = 0; i < b.parts.size(); ++i) {
    ColliderProxy& p = *b.parts[i];
    p.partIndex = static_cast<int>(i);
    if (p.object == b.object) {
      p.relPosition = Vector3::zero();
      p.relRotation = Quaternion::identity();
    } else {
      Relative(b.position, b.rotation, p.position, p.rotation, p.relPosition, p.relRotation);
    }
    p.btShape = MakeShape(p.shape);
  }
  btCollisionShape* shape = BodyShape(b);

  btVector3 inertia(0, 0, 0);
  // A kinematic body is given mass 0 and no inertia, so forces and contacts do not move it.
  if (!b.kinematic) shape->calculateLocalInertia(b.mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : b.mass, nullptr, shape, inertia);
  info.m_startWorldTransform = ToBt(b.position, b.rotation);
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  body.setUserPointer(&b);
  body.setUserIndex(kBodyProxy);
  if (b.kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Kept awake, as Bullet derives no velocity from the moves of a sleeping kinematic body.
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setLinearVelocity(ToBt(rb.velocity_));
    body.setAngularVelocity(ToBt(rb.angularVelocity_));
  }
  ApplySettings(b);
  world_->addRigidBody(&body, LayerGroup(b.layer), LayerMaskOf(b.layer));
  // addRigidBody gives every body the world's gravity.
  if (!b.useGravity) body.setGravity(btVector3(0, 0, 0));
  b.dirty = false;
}

// Returns a shape owned by the part or by the body proxy; it must stay alive until RemoveBody has
// dropped the library body that uses it.
btCollisionShape* PhysicsWorld::BodyShape(BodyProxy& b) {
  // The common unit: one collider centred on the body's own object needs no compound.
  if (b.parts.size() == 1) {
    ColliderProxy& p = *b.parts[0];
    if (p.object == b.object && p.shape.center == Vector3::zero()) return p.btShape.get();
  }
  // False leaves out the compound's own tree over its children.
  b.compound = std::make_unique<btCompoundShape>(false);
  for (ColliderProxy* p : b.parts)
    b.compound->addChildShape(
        ToBt(p->relPosition + p->relRotation * p->shape.center, p->relRotation), p->btShape.get());
  if (b.parts.empty()) {
    // A body with no colliders still moves; its stand-in shape passes no filter.
    b.placeholder = std::make_unique<btSphereShape>(0.05f);
    b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
  }
  return b.compound.get();
}

void PhysicsWorld::ApplySettings(BodyProxy& b) {
  // Example: drag 1 gives damping 1 - e^-1, about 0.63, so some 37% of the speed is left after a
  // second. Negative drag is raised to 0, which gives no damping.
  btRigidBody& body = *b.body;
  // Drag d removes the share 1 - e^-d of the velocity per second; Bullet's damping is that share.
  body.setDamping(1.0f - Mathf::Exp(-std::max(0.0f, b.drag)),
                  1.0f - Mathf::Exp(-std::max(0.0f, b.angularDrag)));
  body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  if (b.useGravity)
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

void PhysicsWorld::CheckBody(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  // These settings are fixed when the library body is made and added, as its mass, flags, layer
  // group or mask, so a change goes through a full rebuild. The rest of this method adjusts the
  // body in place.
  if (rb.isKinematic != b.kinematic || rb.detectCollisions != b.detect ||
      b.object->layer() != b.layer || !b.body) {
    b.dirty = true;
    return;
  }
  btRigidBody& body = *b.body;
  float mass = rb.mass > 0 ? rb.mass : 1e-3f;
  if (mass != b.mass && !b.kinematic) {
    b.mass = mass;
    btVector3 inertia;
    // Inertia scales with mass and depends on the shape, so it is worked out again; the
    // world-space tensor is derived from it and has to follow.
    body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
  }
  if (rb.useGravity != b.useGravity || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
      rb.freezeRotation != b.freezeRotation) {
    b.useGravity = rb.useGravity;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.freezeRotation = rb.freezeRotation;
    ApplySettings(b);
    // Changing the flag does not touch the gravity the body already has, so that is set as well.
    body.setGravity(b.useGravity ? world_->getGravity() : btVector3(0, 0, 0));
    body.activate(true);
  }
  Transform& t = b.object->transform();
  Vector3 pos = t.position();
  Quaternion rot = t.rotation();
  // WriteBack stores the pose as the transform returns it, so an exact difference here means that
  // something else moved the object.
  if (pos != b.position || rot != b.rotation) {
    b.position = pos;
    b.rotation = rot;
    body.setWorldTransform(ToBt(pos, rot));
    // A kinematic body's velocity comes from the move; a dynamic one is teleported.
    if (!b.kinematic) {
      body.setInterpolationWorldTransform(body.getWorldTransform());
      body.activate(true);
    }
  }
  if (b.kinematic) return;
  // Bullet divides force by mass, so accelerations are multiplied by it first: 3 on a mass of 2
  // adds a force of 6, which gives 3 again.
  Vector3 force = rb.pendingForce_ + rb.pendingAcceleration_ * b.mass;
  if (force.sqrMagnitude() > 0) {
    body.applyCentralForce(ToBt(force));
    body.activate(true);
  }
  // Cleared once handed over, so a force acts in one step and is not applied again by the next
  // sync.
  rb.pendingForce_ = rb.pendingAcceleration_ = Vector3::zero();
}

// ---------------------------------------------------------------- steps

void PhysicsWorld::Refilter() {
  refilter_ = false;
  DropMirror();  // its objects keep the old masks
  for (ColliderProxy* p : colliders_)
    if (p->object_) {
      // Group and mask are stored in the broadphase proxy when an object is added, so it has to be
      // taken out and added again to get new ones.
      WorldOf(*p).removeCollisionObject(p->object_.get());
      AddToWorld(*p->object_, p->layer, p->trigger);
    }
  // Bodies get their new masks when the next rebuild adds them again.
  for (BodyProxy* b : bodies_) b->dirty = true;
}

// Without `poses` only pending filter, owner and rebuild work is done; transforms and settings are
// not compared. Rebuilding comes last, so a body marked dirty for several reasons on the way is
// rebuilt once.
void PhysicsWorld::Sync(bool poses) {
  if (refilter_) Refilter();
  if (anyDirty_) {
    anyDirty_ = false;
    for (ColliderProxy* p : colliders_)
      if (p->dirty) AssignOwner(*p);
  }
  if (poses) {
    // Bodies come before colliders because CheckPart measures parts against the body pose
    // refreshed here.
    for (BodyProxy* b : bodies_)
      if (!b->dirty) CheckBody(*b);
    SyncColliders();
  }
  for (BodyProxy* b : bodies_) {
    if (b->dirty) RebuildBody(*b);
    // The body exists by now: one without a library object was marked dirty by CheckBody and
    // rebuilt just above.
    if (poses) b->preStepVelocity = FromBt(b->body->getLinearVelocity());
  }
}

void PhysicsWorld::ClearPairs() {
  DropMirror();
  ForgetAllPairs(*world_);
}

// With 0 substeps Bullet takes dt as one step of that length instead of cutting it into fixed
// ones.
void PhysicsWorld::StepLibrary(float dt) { world_->stepSimulation(dt, 0); }

LibraryMirror& PhysicsWorld::Mirror() {
  if (!mirror_)
    mirror_ = std::make_unique<LibraryMirror>(config_.get(), filter_.get(), world_->getGravity());
  // Pushed on each use, so the copies match the engine's world at the moment of measuring.
  mirror_->Push(*this);
  return *mirror_;
}

void PhysicsWorld::DropMirror() {
  if (!mirror_) return;
  // Pairs first, in one sweep, then the copies, which the proxies own and the mirror's world only
  // points to. The mirror itself goes last, since Forget needs its world.
  mirror_->ClearPairs();
  for (ColliderProxy* p : colliders_) mirror_->Forget(*p);
  for (BodyProxy* b : bodies_) mirror_->Forget(*b);
  mirror_.reset();
}

void PhysicsWorld::MirrorStep(float dt) { Mirror().Step(dt); }
void PhysicsWorld::MirrorDetect() { Mirror().Detect(); }

void PhysicsWorld::WriteBack() {
  for (BodyProxy* b : bodies_) {
    // Kinematic bodies follow their transform, not the other way round, and a sleeping body has
    // not moved.
    if (b->kinematic || !b->body || !b->body->isActive()) continue;
    const btTransform& tr = b->body->getWorldTransform();
    Transform& t = b->object->transform();
    t.SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
    // Kept as the transform reads back, so the next sync sees no outside move.
    b->position = t.position();
    b->rotation = t.rotation();
  }
}

}  // namespace engine::detail
