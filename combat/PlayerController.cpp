/*
 * Specialises the common combatant for the hero. It starts looking for targets in Start, and its
 * death is announced and opens the fail window while the object stays in the world. ResetPlayer is
 * the way back into play: position, health and money are settled first, so listeners of ResetEvent
 * see the finished reset.
 */
#include "combat/PlayerController.h"

#include "platform/serialization/Reflection.h"

#include "economy/MoneyUI.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/MenuUI.h"
#include "movement/AgentMovement.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"

void PlayerController::Start() {
  Target::Start();
  TryFindEnemy();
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
  // Remembered so that an agent which was already off stays off after the jump.
  bool wasEnabled = agent && agent->enabled();
  if (agent) agent->SetEnabled(false);
  transform().SetPosition(base->playerSpawnPoint->position());
  if (agent) agent->SetEnabled(wasEnabled);
}

void PlayerController::ResetPlayer() {
  ResetPlayerPosition();
  HealthUp();
  if (MoneyUI::Instance) MoneyUI::Instance->RemoveMoney(MoneyUI::Instance->Money / 3);
  ResetEvent.Invoke();
}

void PlayerController::Show(engine::Vector3 pos) {
  gameObject().SetActive(true);
  transform().SetPosition(pos);
}

void PlayerController::Die() {
  // Target::Die is deliberately not called: it would destroy the object that ResetPlayer later
  // puts back on the spawn point.
  dieEvent.Invoke(this);
  if (MenuUI::Instance) MenuUI::Instance->ShowFail();
}

void PlayerController::TargetDie(Target* target) {
  // The dying combatant must leave targets before the base searches again, or NearestTarget could
  // pick it once more. The qualified call only edits the list, whereas the hero's own RemoveTarget
  // may also drop the current target and start a search.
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
  r.Method("HealthUp", &PlayerController::HealthUp);
  r.Method("ResetPlayerPosition", &PlayerController::ResetPlayerPosition);
  r.Method("ResetPlayer", &PlayerController::ResetPlayer);
}
