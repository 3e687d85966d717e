/*
 * Turns the player's trigger contacts and the level's state changes into writes of healthRegen on
 * PlayerController. Enter and exit maintain playerInZone, and that memory lets a later state
 * change start regeneration without a new contact.
 */
#include "flow/BaseTrigger.h"

#include "combat/HealthRegenParticle.h"
#include "flow/Level.h"
#include "flow/PlayerController.h"
#include "platform/physics/Collider.h"
#include "platform/serialization/Reflection.h"

void BaseTrigger::OnEnable() {
  // Replaces any level set by scene data. With no Level found among the parents, presence is still
  // tracked but healthRegen is left untouched.
  level = GetComponentInParent<Level>();
  if (level)
    level->changeState.AddListener(this, "ChangeState", [this](bool f) { ChangeState(f); });
}

void BaseTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  playerInZone = true;
  ChangeHealthRegen(true);
}

void BaseTrigger::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  playerInZone = false;
  ChangeHealthRegen(false);
  // Stopped even in a hostile zone, where healthRegen is left alone.
  if (HealthRegenParticle::Instance) HealthRegenParticle::Instance->ChangeState(false);
}

void BaseTrigger::ChangeState(bool /*isFriendly*/) {
  // The argument is ignored because ChangeHealthRegen reads level->isFriendly itself, so the level
  // must have updated that field before raising the event.
  if (playerInZone) ChangeHealthRegen(true);
}

void BaseTrigger::ChangeHealthRegen(bool state) {
  if (level && level->isFriendly && PlayerController::Instance)
    PlayerController::Instance->healthRegen = state;
}

void BaseTrigger::Reflect(engine::Reflection<BaseTrigger>& r) {
  r.Field("level", &BaseTrigger::level).Optional();
  r.Field("playerInZone", &BaseTrigger::playerInZone);
}
