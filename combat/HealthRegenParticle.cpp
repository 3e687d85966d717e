#include "combat/HealthRegenParticle.h"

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
