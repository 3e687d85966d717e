/*
 * Turns the hero's entering and leaving of a trigger into showing and hiding the gold window, both
 * behind the same Counts test.
 */
#include "upgrades/GoldUpgradeZone.h"

#include "flow/GoldUpgradeUI.h"
#include "flow/Level.h"
#include "platform/physics/Collider.h"
#include "platform/serialization/Reflection.h"

void GoldUpgradeZone::Start() { level = GetComponentInParent<Level>(); }

// Includes the window's existence, so the two trigger handlers can use Instance without a check of
// their own.
bool GoldUpgradeZone::Counts(engine::Collider& other) const {
  return level && level->isFriendly && GoldUpgradeUI::Instance &&
         other.gameObject().CompareTag("Player");
}

void GoldUpgradeZone::OnTriggerEnter(engine::Collider& other) {
  if (Counts(other)) GoldUpgradeUI::Instance->Show();
}

void GoldUpgradeZone::OnTriggerExit(engine::Collider& other) {
  if (Counts(other)) GoldUpgradeUI::Instance->Hide();
}

void GoldUpgradeZone::Reflect(engine::Reflection<GoldUpgradeZone>& r) {
  r.Field("level", &GoldUpgradeZone::level).Optional();
}
