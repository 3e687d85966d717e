/*
 * Drops a shell to the ground plane y = 0 and applies its blast there. Init has to follow creation
 * directly, since radius, speed and damage are zero until then. Update then integrates the fall
 * and calls Explode on contact, which plays the effects, runs Damage around the final position and
 * destroys the object.
 */
#include "army/Projectile.h"

#include "combat/Checker.h"
#include "combat/Target.h"
#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/EffectFeed.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"
#include "services/SoundManager.h"

namespace {
constexpr float kGravity = 9.81f;         // world units per second squared
constexpr float kExplosionShake = 0.35f;  // of the window's full screen shake
}  // namespace

void Projectile::Init(float explosionRange, float speed, int damage, bool isFriendly) {
  _explosionRange = explosionRange;
  _speed = speed;
  _damage = damage;
  _isFriendly = isFriendly;
  if (isFriendly || !GameManager::Instance) return;
  if (auto* mesh = GetComponentInChildren<engine::Renderer>())
    mesh->SetSharedMaterial(GameManager::Instance->enemyMat);
}

void Projectile::Update() {
  // A shell already marked for destruction must not fall on and explode a second time.
  if (gameObject().destroyPending()) return;
  float dt = engine::Time::deltaTime();
  // Speed grows before the move: from rest, a 0.1 s frame gives 0.981 units per second and a drop
  // of about 0.098. A shell at y = 0.05 would pass the ground, so it is held at 0 and explodes in
  // that same frame, with the blast centred on the ground.
  _speed += kGravity * dt;
  engine::Vector3 p = transform().position();
  p.y = p.y - _speed * dt > 0 ? p.y - _speed * dt : 0;
  transform().SetPosition(p);
  if (p.y <= 0) Explode();
}

void Projectile::Explode() {
  if (boom) {
    auto& fx = world().Instantiate(*boom, transform().position(), engine::Quaternion::identity());
    if (auto* ps = fx.GetComponent<engine::ParticleSystem>()) ps->Play();
  }
  if (auto* fx = engine::EffectFeed::Of(world())) fx->Shake(kExplosionShake);
  Damage();
  world().Destroy(gameObject());
}

void Projectile::Damage() {
  for (engine::Collider* c :
       engine::Physics::OverlapSphere(transform().position(), _explosionRange)) {
    // Only an enabled Checker with an owner counts, so a combatant's other colliders do not add
    // hits.
    auto* sensor = c->gameObject().GetComponent<Checker>();
    if (!sensor || !sensor->enabled() || !sensor->main) continue;
    Target* owner = sensor->main.get();
    // The sides differ when isEnemy equals _isFriendly: a friendly shell (true) hurts owners with
    // isEnemy true, a hostile one (false) those with isEnemy false.
    if (owner->isEnemy != _isFriendly) continue;
    owner->TakeDamageIn(nullptr, _damage);
    if (SoundManager::Instance) SoundManager::Instance->Explosion();
  }
}

void Projectile::Reflect(engine::Reflection<Projectile>& r) {
  r.Field("boom", &Projectile::boom).Optional();
  r.Field("_explosionRange", &Projectile::_explosionRange);
  r.Field("_speed", &Projectile::_speed);
  r.Field("_damage", &Projectile::_damage);
  r.Field("_totaleDistance", &Projectile::_totaleDistance);
  r.Field("_isFriendly", &Projectile::_isFriendly);
}
