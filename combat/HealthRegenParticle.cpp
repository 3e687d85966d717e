/*
 * Keeps one shared healing effect, reachable through Instance, and steps the regeneration of
 * whichever combatant the caller passes in. RegenerationTick keeps no state of its own: health
 * lives in the Target and the countdown in the caller's timer. ChangeState drops repeats, so the
 * tick can ask for the same state again and again without restarting the effect.
 */
#include "combat/HealthRegenParticle.h"

#include "combat/Target.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialization/Reflection.h"

void HealthRegenParticle::Awake() {
  Instance = this;
  _part = GetComponent<engine::ParticleSystem>();
}

void HealthRegenParticle::ChangeParent(engine::Transform* tr, engine::Vector3 pos) {
  transform().SetParent(tr, false);
  transform().SetLocalPosition(pos);
}

void HealthRegenParticle::ChangeState(bool isActive) {
  if (isActive == currentState) return;
  currentState = isActive;
  if (!_part) return;
  if (isActive)
    _part->Play();
  else
    _part->Stop();
}

void HealthRegenParticle::Reflect(engine::Reflection<HealthRegenParticle>& r) {
  r.Field("_part", &HealthRegenParticle::_part).Optional();
  r.Field("currentState", &HealthRegenParticle::currentState);
  r.Method("ChangeState", &HealthRegenParticle::ChangeState);
}

bool HealthRegenParticle::RegenerationTick(Target& t, float& timer, float period) {
  if (timer > 0) {
    timer -= engine::Time::deltaTime();
    return false;
  }
  // The overshoot below zero is dropped. With period 0.5 and frames of 0.25 s, one call adds a
  // point, two count down and the fourth adds the next.
  timer = period;
  HealthRegenParticle* effect = Instance.get();
  if (t.Health >= t.maxHp) {
    if (effect) effect->ChangeState(false);
    return false;
  }
  t.Health += 1;
  if (effect) effect->ChangeState(true);
  return true;
}
