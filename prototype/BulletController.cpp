/*
 * Moves a bullet towards its target one step per frame and delivers the damage on arrival. Init
 * sets the target and damage, and Update refreshes lastPos for as long as the target exists.
 */
#include "prototype/BulletController.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/serialization/Reflection.h"
#include "prototype/Damagable.h"

namespace Legacy {

void BulletController::Init(Damagable* targetIn, bool /*enemy*/, int damageIn) {
  target = targetIn;
  damage = damageIn;
  // Gives the bullet a place to fly to if the target goes before the first Update.
  if (targetIn) lastPos = targetIn->transform().position();
}

void BulletController::Update() {
  if (target) lastPos = target->transform().position() + engine::Vector3(0, kAimHeight, 0);
  const engine::Vector3 here = transform().position();
  // A moving frame returns early, so the hit comes on a later frame than the step that got within
  // range. At speed 10 and 0.02 s a step is 0.2 units.
  if (engine::Vector3::Distance(here, lastPos) >= kArriveDistance) {
    transform().LookAt(lastPos);
    transform().SetPosition(
        engine::Vector3::MoveTowards(here, lastPos, speed * engine::Time::deltaTime()));
    return;
  }
  if (!enemyDied && target) target->BulletHit(damage);
  if (!gameObject().destroyPending()) world().Destroy(gameObject());
}

void BulletController::Reflect(engine::Reflection<BulletController>& r) {
  r.Field("speed", &BulletController::speed);
  r.Field("damage", &BulletController::damage);
  r.Field("target", &BulletController::target).Optional();
  r.Field("lastPos", &BulletController::lastPos);
  r.Field("enemyDied", &BulletController::enemyDied);
  r.Method("EnemyDie", &BulletController::EnemyDie);
}

}  // namespace Legacy
