/*
 * Sends the boss to one fixed goal and, once it gets there, runs a single timed failure sequence
 * that ends in the menu. Start sets the goal, and Update measures the distance to it every frame
 * until _block shuts the check off.
 */
#include "army/WalkBoss.h"

#include "army/Boss.h"
#include "flow/MenuUI.h"
#include "movement/AgentMovement.h"
#include "platform/render/EffectFeed.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialization/Reflection.h"
#include "services/SoundManager.h"

void WalkBoss::Start() {
  Target::Start();
  _target = Boss::BaseSpawnPoint(transform().position());
  if (agent) agent->ChangeDestination(_target);
}

void WalkBoss::Update() {
  if (_block) return;
  if (engine::Vector3::Distance(transform().position(), _target) < Boss::kGoalDistance) {
    Fail();
    // Without this the next frame would still be within range and start a second explosion and
    // fail window.
    _block = true;
  }
}

void WalkBoss::Fail() { StartCoroutine(FailRoutine()); }

engine::Routine WalkBoss::FailRoutine() {
  if (boom) boom->Play();
  if (SoundManager::Instance) SoundManager::Instance->Explosion();
  if (auto* fx = engine::EffectFeed::Of(world())) fx->Shake(0.7f);
  co_await engine::WaitForSeconds(kFailDelay);
  // Looked up only after the wait, since the menu may have gone in that second.
  if (MenuUI::Instance) MenuUI::Instance->ShowFail();
}

void WalkBoss::TakeDamageIn(Target* attacker, int amount) {
  if (hpBar) hpBar->SetActive(true);
  Target::TakeDamageIn(attacker, amount);
}

void WalkBoss::Reflect(engine::Reflection<WalkBoss>& r) {
  r.Base<Target>();
  r.Field("hpBar", &WalkBoss::hpBar);
  r.Field("agent", &WalkBoss::agent);
  r.Field("boom", &WalkBoss::boom);
  r.Field("_target", &WalkBoss::_target);
  r.Field("_block", &WalkBoss::_block);
  r.Method("Fail", &WalkBoss::Fail);
}
