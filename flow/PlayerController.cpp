/*
 * Each frame Update regenerates health if allowed, then turns the joystick knob's offset into a
 * destination and a facing for the movement component. Health changes made here are announced
 * through changeHealth, which bars listen to. Death opens the fail window, whose buttons lead back
 * to HealthUp alone or to the full ResetPlayer.
 */
#include "flow/PlayerController.h"

#include <algorithm>

#include "combat/HealthRegenParticle.h"
#include "economy/MoneyUI.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/MenuUI.h"
#include "flow/PlayerUpgradeUI.h"
#include "movement/AgentMovement.h"
#include "movement/Handle.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/serialization/Reflection.h"

void PlayerController::Start() {
  Target::Start();
  if (PlayerUpgradeUI::Instance && !PlayerUpgradeUI::Instance->costs.empty()) {
    // Without the upgrade window or its rows, the health set by the base start stands.
    maxHp = PlayerUpgradeUI::Instance->GetHealth();
    Health = maxHp;  // no changeHealth: the bar starts full
  }
  TryFindEnemy();
  _handle = Handle::Instance;
}

// Knob y becomes world z, as the hero walks on the ground plane: (50, -100) gives (0.5, 0, -1).
engine::Vector3 PlayerController::StepOffset(engine::Vector3 knobLocal) {
  return {knobLocal.x / 100.0f, 0, knobLocal.y / 100.0f};
}

void PlayerController::Update() {
  if (healthRegen) RegenerationStep();
  Steer();
}

void PlayerController::Steer() {
  if (!movement) return;
  // With no knob the offset is zero, so the destination is the hero's own position and it stands
  // still.
  engine::Vector3 offset = _handle ? StepOffset(_handle->localPosition()) : engine::Vector3{};
  engine::Vector3 destination = transform().position() + offset;
  movement->ChangeDestination(destination);
  bool pointerHeld = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
  if (pointerHeld || !haveTarget) {
    // An offset this close to zero has no usable direction, so the hero keeps its facing.
    if (offset.sqrMagnitude() >= 1e-10f) movement->ChangeLook(destination);
  } else if (unitTarget) {
    movement->ChangeLook(unitTarget->transform());
  }
}

void PlayerController::RegenerationStep() {
  // Most of the work is in the shared tick; the effect and the event follow only when it reports
  // true.
  if (!HealthRegenParticle::RegenerationTick(*this, HRTimer, speedHealthUp)) return;
  if (HealthRegenParticle* effect = HealthRegenParticle::Instance.get())
    effect->ChangeParent(&transform(), {0, 1.8f, 0});
  changeHealth.Invoke(Health, maxHp);
}

void PlayerController::HealthUp() {
  Health = maxHp;
  changeHealth.Invoke(maxHp, maxHp);
}

void PlayerController::ResetPlayerPosition() {
  GameManager* gm = GameManager::Instance.get();
  Level* base = gm ? gm->baseLevel() : nullptr;
  if (!base || !base->playerSpawnPoint) return;
  // The agent owns the body's position while enabled: switch it off for the jump.
  engine::NavMeshAgent* agent = movement ? movement->GetComponent<engine::NavMeshAgent>() : nullptr;
  // The earlier state is kept so that an agent that was already off is not switched on by the
  // jump.
  bool wasEnabled = agent && agent->enabled();
  if (agent) agent->SetEnabled(false);
  transform().SetPosition(base->playerSpawnPoint->position());
  if (agent) agent->SetEnabled(wasEnabled);
}

// ResetEvent comes last, so its listeners find the hero moved, healed and charged. Division is
// whole: a balance of 100 loses 33, and one of 2 loses nothing.
void PlayerController::ResetPlayer() {
  ResetPlayerPosition();
  HealthUp();
  // A third of the money; nothing from a balance below 0 (a third of it would pay out).
  if (MoneyUI::Instance) MoneyUI::Instance->RemoveMoney(std::max(0, MoneyUI::Instance->Money / 3));
  ResetEvent.Invoke();
}

void PlayerController::Show(engine::Vector3 pos) {
  gameObject().SetActive(true);
  transform().SetPosition(pos);
}

void PlayerController::Die() {
  BurstFeedback();
  // Listeners hear of the death before ShowFail stops time.
  dieEvent.Invoke(this);
  if (MenuUI::Instance) MenuUI::Instance->ShowFail();
}

void PlayerController::TargetDie(Target* target) {
  // The qualified call skips this class's own RemoveTarget, which goes through
  // RemoveTargetAndRetarget; the base TargetDie then runs with the dead target already removed.
  Target::RemoveTarget(target);
  Target::TargetDie(target);
}

void PlayerController::Reflect(engine::Reflection<PlayerController>& r) {
  r.Base<Target>();
  r.Field("ResetEvent", &PlayerController::ResetEvent);
  r.Field("movement", &PlayerController::movement);
  r.Field("speedHealthUp", &PlayerController::speedHealthUp);
  r.Field("healthRegen", &PlayerController::healthRegen);
  r.Field("HRTimer", &PlayerController::HRTimer);
  r.Field("_handle", &PlayerController::_handle).Optional();
  r.Method("HealthUp", &PlayerController::HealthUp);
  r.Method("ResetPlayerPosition", &PlayerController::ResetPlayerPosition);
  r.Method("ResetPlayer", &PlayerController::ResetPlayer);
  r.Method("Hide", &PlayerController::Hide);
  // Show has two overloads, so the cast is needed to pick the one without a position.
  r.Method("Show", static_cast<void (PlayerController::*)()>(&PlayerController::Show));
}
