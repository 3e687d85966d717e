/*
 * Sets up a bullet's shooter, target and colours in Init, then moves it towards the target frame
 * by frame until it is close enough to deal damage. Two other exits deal none: the target's
 * dieEvent, which calls LostTarget, and an empty target reference found by Update.
 */
#include "flow/BulletController.h"

#include "combat/Target.h"
#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/serialization/Reflection.h"

void BulletController::Init(Target* mainIn, Target* targetIn, float speedIn, int damageIn) {
  main = mainIn;
  target = targetIn;
  speed = speedIn;
  damage = damageIn;
  // A bullet without a shooter takes the friendly material and trail.
  const bool hostile = mainIn && mainIn->isEnemy;
  if (render && GameManager::Instance)
    render->SetSharedMaterial(hostile ? GameManager::Instance->enemyMat
                                      : GameManager::Instance->friendlyMat);
  if (line) line->colorGradient = hostile ? enemy : friend_;
  if (targetIn)
    targetIn->dieEvent.AddListener(this, "LostTarget", [this](Target* t) { LostTarget(t); });
}

void BulletController::LostTarget(Target*) { world().Destroy(gameObject()); }

void BulletController::Update() {
  // Covers a bullet that was given no target as well as one whose target went away without raising
  // dieEvent.
  if (!target) {
    world().Destroy(gameObject());
    return;
  }
  const engine::Vector3 aim = target->transform().position() + engine::Vector3(0, 1, 0);
  // Kept from before the move for the reach test below. At speed 10 and a 0.1 s frame, a bullet
  // 1.2 from a still target moves to 0.2 without hitting, and hits on the next frame.
  const engine::Vector3 before = transform().position();
  // MoveTowards stops at the aim point, so a fast bullet or a long frame cannot overshoot it.
  transform().SetPosition(
      engine::Vector3::MoveTowards(before, aim, speed * engine::Time::deltaTime()));
  transform().LookAt(aim);
  // Damage lands on the first step that begins within reach, normally the one after arrival.
  if (engine::Vector3::Distance(before, aim) < 0.5f) {
    target->TakeDamageIn(main.get(), damage);
    world().Destroy(gameObject());
  }
}

void BulletController::Reflect(engine::Reflection<BulletController>& r) {
  r.Field("render", &BulletController::render);
  r.Field("line", &BulletController::line).Optional();
  // The word friend is reserved in C++, so the member has an underscore that the scene key lacks.
  r.Field("friend", &BulletController::friend_);
  r.Field("enemy", &BulletController::enemy);
  r.Field("target", &BulletController::target).Optional();
  r.Field("main", &BulletController::main).Optional();
  r.Field("speed", &BulletController::speed);
  r.Field("damage", &BulletController::damage);
}
