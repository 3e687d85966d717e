/*
 * Keeps a body's settings and velocities usable whether or not a library body exists. Enabling and
 * disabling add it to and remove it from the world's PhysicsSystem, and proxy_ leads to the
 * library body. Velocity changes reach a live dynamic body at once, while continuous forces add up
 * here until a step.
 */
#include "platform/physics/Rigidbody.h"

#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/Proxies.h"

namespace engine {

// Every component's type is its exact class's: a final class is known by its type alone, with
// no cast.
static_assert(std::is_final_v<Rigidbody>);

// Starts at `go` itself and climbs the parents, so the closest body wins. The callback mark spares
// a component search on objects that have no body.
Rigidbody* Rigidbody::NearestTo(const GameObject& go) {
  const ComponentType& mine = TypeOf<Rigidbody>();
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    if (!(g.componentCallbacks() & kIsPhysicsBody)) continue;
    for (const auto& c : g.components())
      if (c && &c->type() == &mine) return static_cast<Rigidbody*>(c.get());
  }
  return nullptr;
}

namespace {
// Null both without a proxy and while the proxy has no library body yet, so callers need one check
// only.
btRigidBody* Live(detail::BodyProxy* p) { return p ? p->body.get() : nullptr; }
}  // namespace

// Velocities go through the getters, because a moving body's current values are in the library.
// The proxy and pending forces are not copied.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      detectCollisions(o.detectCollisions),
      drag(o.drag),
      angularDrag(o.angularDrag),
      freezeRotation(o.freezeRotation),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

Rigidbody::~Rigidbody() {
  // FindSystem, unlike System, does not make a physics system just to leave it.
  if (proxy_)
    if (auto* sys = world().FindSystem<PhysicsSystem>()) sys->Remove(*this);
}

void Rigidbody::OnEnable() { world().System<PhysicsSystem>().Add(*this); }

void Rigidbody::OnDisable() {
  if (auto* sys = world().FindSystem<PhysicsSystem>()) sys->Remove(*this);
}

Vector3 Rigidbody::velocity() const {
  btRigidBody* b = Live(proxy_);
  return b && !isKinematic ? detail::FromBt(b->getLinearVelocity()) : velocity_;
}

// The stored value is written first so that it holds without a body. The library does not wake a
// sleeping body on a velocity change, hence activate.
void Rigidbody::SetVelocity(Vector3 v) {
  velocity_ = v;
  if (btRigidBody* b = Live(proxy_); b && !b->isKinematicObject()) {
    b->setLinearVelocity(detail::ToBt(v));
    b->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* b = Live(proxy_);
  return b && !isKinematic ? detail::FromBt(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  angularVelocity_ = w;
  if (btRigidBody* b = Live(proxy_); b && !b->isKinematicObject()) {
    b->setAngularVelocity(detail::ToBt(w));
    b->activate(true);
  }
}

// Force and Acceleration accumulate over several calls; the other modes change velocity now. An
// impulse of 10 on a mass of 2 adds 5 m/s.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  // Keeps the impulse division finite when mass is zero or negative.
  float m = mass > 0 ? mass : 1e-3f;
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      return;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      return;
    case ForceMode::Impulse:
      SetVelocity(velocity() + force / m);
      return;
    case ForceMode::VelocityChange:
      SetVelocity(velocity() + force);
      return;
  }
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::MovePosition(Vector3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform().SetRotation(q); }

}  // namespace engine
