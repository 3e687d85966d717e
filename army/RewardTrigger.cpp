/*
 * Turns the hero's entering and leaving of the offer volume into window calls. Entering stores the
 * unit in Reward::RewardController, where StartUse looks for it once the offer is accepted.
 */
#include "army/RewardTrigger.h"

#include "army/RewardController.h"
#include "army/RewardUnit.h"
#include "army/RewardUnitUI.h"
#include "flow/PlayerCanvas.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/serialization/Reflection.h"

void RewardTrigger::OnTriggerEnter(engine::Collider& other) {
  // A ridden RewardUnit carries the "Player" tag too, so it passes this test just like the hero.
  if (!other.gameObject().CompareTag("Player")) return;
  if (Reward::RewardController::Instance)
    Reward::RewardController::Instance->unit = gameObject().GetComponentInParent<RewardUnit>();
  if (RewardUnitUI::Instance) RewardUnitUI::Instance->Show(gameObject());
}

void RewardTrigger::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // The window only: `unit` keeps the offer last entered.
  if (RewardUnitUI::Instance && RewardUnitUI::Instance->window)
    RewardUnitUI::Instance->window->SetActive(false);
  // Undoes the hiding of the bar done by RewardUnitUI::Show.
  if (PlayerCanvas::Instance) PlayerCanvas::Instance->ToggleHpBar(true);
}

void RewardTrigger::Reflect(engine::Reflection<RewardTrigger>& /*r*/) {}
