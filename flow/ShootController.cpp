/*
 * Turns the owner's target changes into timed shots. Start folds the group's bonuses into damage
 * and interval and subscribes to changeTarget. The listener only switches isShooting and the
 * target, while Update counts timeReload down and fires. Single and paired bullets both leave
 * through the virtual Shoot, so an override affects both modes.
 */
#include "flow/ShootController.h"

#include <cmath>

#include "combat/Target.h"
#include "economy/SpawnerBonuses.h"
#include "flow/BulletController.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/EffectFeed.h"
#include "platform/serialization/Reflection.h"
#include "services/SoundManager.h"

int ShootController::PairDamage(int damage) {
  // Damage 2 gives 1.5 and so 2; damage 6 gives 4.5 and so 4; damage 1 still gives 1.
  return static_cast<int>(std::nearbyint(damage * 0.75));  // the default mode rounds half to even
}

void ShootController::Start() {
  if (!main) return;
  // Added once here, so a later change of these two bonuses is not picked up; the bullet type is
  // looked up again at each shot.
  if (main->Bonuses) {
    damage += main->Bonuses->DamageUp;
    coolDown -= main->Bonuses->FireRateUp;
  }
  main->changeTarget.AddListener(this, "ChangeTarget", [this](Target* t) { ChangeTarget(t); });
}

void ShootController::ChangeTarget(Target* targetIn) {
  // Null ends the engagement. `target` is left as it was, so the second bullet of a running pair
  // can still use it.
  if (targetIn) {
    target = targetIn;
    isShooting = true;  // a running reload continues
    return;
  }
  timeReload = 0;  // the next target is shot at once
  isShooting = false;
}

void ShootController::Update() {
  if (!isShooting || !main || main->isDie) return;
  if (timeReload > 0) {
    timeReload -= engine::Time::deltaTime();
    return;
  }
  if (main->Bonuses && HasFlag(main->Bonuses->types, TypeBonus::DoubleBullet))
    StartCoroutine(DoubleShoot(PairDamage(damage)));
  else
    Shoot(damage);
  // Counted from the first bullet, so the second one of a pair falls 0.1 s into the reload.
  timeReload = coolDown;
}

engine::Routine ShootController::DoubleShoot(int damageIn) {
  Shoot(damageIn);
  co_await engine::WaitForSeconds(0.1f);
  Shoot(damageIn);  // never reached once the shooter is destroyed
}

void ShootController::Shoot(int damageIn) {
  if (SoundManager::Instance) SoundManager::Instance->ShootEnemy(pitch);
  if (!bulletPref || !target) return;
  engine::Vector3 at = shootPoint ? shootPoint->position() : transform().position();
  if (auto* fx = engine::EffectFeed::Of(world())) fx->Shot(at);
  auto& bullet = world().Instantiate(bulletPref->gameObject(), at, engine::Quaternion::identity());
  if (auto* b = bullet.GetComponent<BulletController>())
    b->Init(main.get(), target.get(), speed, damageIn);
}

void ShootController::Reflect(engine::Reflection<ShootController>& r) {
  r.Field("main", &ShootController::main);
  r.Field("coolDown", &ShootController::coolDown);
  r.Field("shootPoint", &ShootController::shootPoint);
  r.Field("bulletPref", &ShootController::bulletPref);
  r.Field("speed", &ShootController::speed);
  r.Field("damage", &ShootController::damage);
  r.Field("target", &ShootController::target).Optional();
  r.Field("isShooting", &ShootController::isShooting);
  r.Field("timeReload", &ShootController::timeReload);
}
