/*
 * Runs the unit during a ride, with the hero's joystick, canvas and regeneration effect on loan.
 * Start takes these over and subscribes to the end of the fought zone; Update then heals and
 * steers each frame. Death and zone capture both end in EndUse, which returns the loans and lets
 * Reward::RewardController bring back the hero.
 */
#include "army/RewardUnit.h"

#include "army/RewardController.h"
#include "combat/HealthRegenParticle.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/PlayerCanvas.h"
#include "flow/PlayerController.h"
#include "movement/AgentMovement.h"
#include "movement/Handle.h"
#include "platform/core/Time.h"
#include "platform/serialization/Reflection.h"

void RewardUnit::Start() {
  Target::Start();
  _handle = Handle::Instance;
  TryFindEnemy();
  // Every trigger that reacts to the hero reacts to the unit from now on.
  gameObject().SetTag("Player");
  if (PlayerCanvas::Instance) PlayerCanvas::Instance->ChangeParent(&transform(), kCanvasOnUnit);
  if (HealthRegenParticle::Instance)
    HealthRegenParticle::Instance->ChangeParent(&transform(), kRegenOnUnit);
  // The subscription goes to the zone being fought when the ride starts; without one, only death
  // ends the ride from here.
  Level* fought = GameManager::Instance ? GameManager::Instance->currentLevel() : nullptr;
  if (fought) fought->endLevelEvent.AddListener(this, "EndWithTp", [this] { EndWithTp(); });
}

void RewardUnit::Update() {
  // Healing depends on the hero's own healthRegen, even while the hero is hidden.
  if (PlayerController::Instance && PlayerController::Instance->healthRegen) RegenerationStep();
  Steer();
}

void RewardUnit::Steer() {
  engine::Vector3 offset =
      _handle ? PlayerController::StepOffset(_handle->localPosition()) : engine::Vector3{};
  // The destination is renewed every frame, one step ahead of the unit. A zero offset makes it the
  // unit's own position, so the unit stands still.
  engine::Vector3 destination = transform().position() + offset;
  if (!agent) return;
  agent->ChangeDestination(destination);
  if (useAutoFire && unitTarget) {
    agent->ChangeLook(unitTarget->transform());
  } else if (offset.sqrMagnitude() >= 1e-10f) {
    // Without a step worth the name the look point is left alone, so the unit keeps its last
    // facing instead of looking at its own position.
    agent->ChangeLook(destination);
  }
}

void RewardUnit::RegenerationStep() {
  if (HealthRegenParticle::RegenerationTick(*this, HRTimer, speedHealthUp))
    changeHealth.Invoke(Health, maxHp);
}

void RewardUnit::TakeDamageIn(Target* attacker, int damage) {
  if (hpBar) hpBar->SetActive(true);
  Target::TakeDamageIn(attacker, damage);
}

// Unlike the common retargeting, haveTarget stays as it was.
void RewardUnit::RemoveTarget(Target* target) {
  Target::RemoveTarget(target);
  // Losing a combatant that is not the current target needs no new search. Otherwise listeners
  // hear of the empty target before TryFindEnemy looks for another.
  if (!unitTarget || unitTarget.get() != target) return;
  unitTarget = nullptr;
  changeTarget.Invoke(nullptr);
  TryFindEnemy();
}

void RewardUnit::TargetDie(Target* target) {
  // The qualified call skips the override above, which would clear the target and search before
  // Target::TargetDie has run.
  Target::RemoveTarget(target);
  Target::TargetDie(target);
}

void RewardUnit::EndUse(bool tpPlayer) {
  // The zero vector tells the controller to leave the hero in place. A capture with the unit at
  // (3, 0, 40) shows the hero there; a death passes (0, 0, 0), which falls under kNoMove.
  engine::Vector3 tp = tpPlayer ? transform().position() : engine::Vector3{};
  if (Reward::RewardController::Instance) Reward::RewardController::Instance->EndUse(tp);
  if (HealthRegenParticle::Instance && PlayerController::Instance)
    HealthRegenParticle::Instance->ChangeParent(&PlayerController::Instance->transform(),
                                                kRegenOnHero);
  if (PlayerCanvas::Instance) PlayerCanvas::Instance->Reset();
}

void RewardUnit::Reflect(engine::Reflection<RewardUnit>& r) {
  r.Base<Target>();
  r.Field("agent", &RewardUnit::agent);
  r.Field("hpBar", &RewardUnit::hpBar);
  r.Field("useAutoFire", &RewardUnit::useAutoFire);
  r.Field("speedHealthUp", &RewardUnit::speedHealthUp);
  r.Field("_handle", &RewardUnit::_handle).Optional();
  r.Field("HRTimer", &RewardUnit::HRTimer);
  r.Method("EndWithTp", &RewardUnit::EndWithTp);
}
