/*
 * Fires one bullet per call: it copies the template at the muzzle, gives the bullet its target,
 * side and damage, and links it to the target's destruction. No timer is kept here, so the caller
 * has to wait the returned time before calling again.
 */
#include "prototype/WeaponController.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/serialization/Reflection.h"
#include "prototype/BulletController.h"
#include "prototype/Damagable.h"

namespace Legacy::Units {

float WeaponController::Shoot(Damagable& target) {
  if (!bulletTemplate) {
    // The wait is returned on failure too, so a calling loop such as the unit's keeps its pace
    // instead of spinning.
    engine::Log::Error("{}: WeaponController.bulletTemplate is empty", gameObject().name());
    return shootSpeed;
  }
  // Without a muzzle the weapon's own position serves, which is why weaponPos is optional in
  // Reflect.
  const engine::Vector3 muzzle = weaponPos ? weaponPos->position() : transform().position();
  engine::GameObject& go =
      world().Instantiate(*bulletTemplate, muzzle, engine::Quaternion::identity());
  auto* bullet = go.GetComponent<BulletController>();
  if (!bullet) {
    engine::Log::Error("{}: WeaponController.bulletTemplate has no Legacy::BulletController",
                       gameObject().name());
    return shootSpeed;
  }
  // The side comes from the Damagable that carries the weapon; with none above it, the bullet
  // counts as not enemy.
  const Damagable* shooter = GetComponentInParent<Damagable>();
  bullet->Init(&target, shooter && shooter->enemy, damage);
  target.onDestroy.AddListener(bullet, "EnemyDie", [bullet] { bullet->EnemyDie(); });
  return shootSpeed;
}

void WeaponController::Reflect(engine::Reflection<WeaponController>& r) {
  r.Field("shootSpeed", &WeaponController::shootSpeed);
  r.Field("damage", &WeaponController::damage);
  r.Field("bulletTemplate", &WeaponController::bulletTemplate);
  r.Field("weaponPos", &WeaponController::weaponPos).Optional();
  r.Field("searchRadius", &WeaponController::searchRadius);
}

}  // namespace Legacy::Units
