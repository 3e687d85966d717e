#include "combat/Checker.h"

#include "combat/Target.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/serialization/Reflection.h"

namespace {
// The combatant on the other collider's own object (not above or below it).
Target* CombatantOf(engine::Collider& other) { return other.gameObject().GetComponent<Target>(); }
}  // namespace

void Checker::OnTriggerEnter(engine::Collider& other) {
  if (!main || main->isDie) return;
  Target* t = CombatantOf(other);
  if (!t || t->isEnemy == main->isEnemy || !t->enabled()) return;
  main->AddTarget(t);
}

void Checker::OnTriggerExit(engine::Collider& other) {
  if (!main || main->isDie) return;
  Target* t = CombatantOf(other);
  // The exit is reported even for a switched-off combatant.
  if (t && t->isEnemy != main->isEnemy) main->RemoveTarget(t);
}

void Checker::Reflect(engine::Reflection<Checker>& r) { r.Field("main", &Checker::main); }
