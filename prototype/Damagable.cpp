/*
 * Counts damage down to Death() and keeps the health bar in step. Death is virtual:
 * PlayerController refills its health and ProductionBuilding changes sides, where this class
 * destroys the object.
 */
#include "prototype/Damagable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/serialization/Reflection.h"

namespace Legacy {

void Damagable::Start() {
  hp = maxHp;
  UpdateHp();
}

void Damagable::OnDestroy() { onDestroy.Invoke(); }

void Damagable::BulletHit(int damage) { TakeDamage(damage); }

void Damagable::TakeDamage(int damage) {
  if (invincible) return;
  hp -= damage;
  if (hp <= 0) Death();
  // Runs after Death() because an override may have changed hp: the hero is back at maxHp by now,
  // so its bar is hidden.
  UpdateHp();
}

void Damagable::Death() {
  if (!gameObject().destroyPending()) world().Destroy(gameObject());
}

void Damagable::UpdateHp() {
  if (!hpBar) return;
  engine::Transform* bar = hpBar->parent();
  engine::GameObject& whole = bar ? bar->gameObject() : hpBar->gameObject();
  const bool hidden = hp <= 0 || hp == maxHp;
  whole.SetActive(!hidden);
  if (hidden) return;
  engine::Vector3 s = hpBar->localScale();
  // The casts keep the fraction: 3 of 10 gives 0.3, where integer division would give 0.
  s.x = static_cast<float>(hp) / static_cast<float>(maxHp);
  hpBar->SetLocalScale(s);
}

void Damagable::Reflect(engine::Reflection<Damagable>& r) {
  r.Field("enemy", &Damagable::enemy);
  r.Field("invincible", &Damagable::invincible);
  r.Field("maxHp", &Damagable::maxHp);
  r.Field("hp", &Damagable::hp);
  r.Field("hpBar", &Damagable::hpBar).Optional();
  r.Field("onDestroy", &Damagable::onDestroy);
}

}  // namespace Legacy
