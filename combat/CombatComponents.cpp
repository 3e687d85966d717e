/*
 * Hands Target, Checker and HealthRegenParticle to the engine's reflection registry; the hero's
 * class and Gun are not registered here.
 */
#include "combat/CombatComponents.h"

#include "combat/Checker.h"
#include "combat/HealthRegenParticle.h"
#include "combat/Target.h"
#include "platform/serialization/Reflection.h"

namespace game {

void RegisterCombatComponents() {
  engine::RegisterReflected<Target>();
  engine::RegisterReflected<Checker>();
  engine::RegisterReflected<HealthRegenParticle>();
}

}  // namespace game
