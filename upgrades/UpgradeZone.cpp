/*
 * Turns the player's trigger contacts with a pad into a lit outline and an open upgrade window.
 * Start looks up the outline, level and group. Both trigger handlers then filter contacts through
 * Counts and share one static counter across pads.
 */
#include "upgrades/UpgradeZone.h"

#include "flow/Level.h"
#include "platform/physics/Collider.h"
#include "platform/serialization/Reflection.h"
#include "presentation/OutlineObj.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/SpawnerUpgradeUI.h"

// The reference is held as a Component, so each call casts back to the interface.
IUpgradable* UpgradeZone::upgrade() const {
  return upgrade_ ? dynamic_cast<IUpgradable*>(upgrade_.get()) : nullptr;
}

void UpgradeZone::Start() {
  _outline = GetComponentInParent<OutlineObj>();
  level = GetComponentInParent<Level>();
  if (IUpgradable* group = GetComponentInParent<IUpgradable>())
    upgrade_ = dynamic_cast<engine::Component*>(group);
}

bool UpgradeZone::Counts(engine::Collider& other) const {
  return level && level->isFriendly && other.gameObject().CompareTag("Player");
}

void UpgradeZone::OnTriggerEnter(engine::Collider& other) {
  if (!Counts(other)) return;
  actives += 1;
  if (SpawnerUpgradeUI::Instance && upgrade()) SpawnerUpgradeUI::Instance->Show(*upgrade());
  if (_outline) _outline->SetEnabled(true);
}

void UpgradeZone::OnTriggerExit(engine::Collider& other) {
  if (!Counts(other)) return;
  actives -= 1;
  if (_outline) _outline->SetEnabled(false);
  // Stepping onto a second pad before leaving the first takes actives 1, 2, 1, so the window stays
  // open.
  if (actives <= 0 && SpawnerUpgradeUI::Instance) SpawnerUpgradeUI::Instance->Hide();
}

void UpgradeZone::Reflect(engine::Reflection<UpgradeZone>& r) {
  r.Field("_outline", &UpgradeZone::_outline).Optional();
  r.Field("level", &UpgradeZone::level).Optional();
  r.Static("actives", &UpgradeZone::actives);
}
