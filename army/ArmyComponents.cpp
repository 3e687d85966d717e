/*
 * Makes the army's component types known to the engine's reflection through one function.
 */
#include "army/ArmyComponents.h"

#include "army/AirPlane.h"
#include "army/AirPlaneMovement.h"
#include "army/ArmyLineRender.h"
#include "army/Boss.h"
#include "army/GoldDropper.h"
#include "army/Pooshka.h"
#include "army/Projectile.h"
#include "army/RewardController.h"
#include "army/RewardTrigger.h"
#include "army/RewardUnit.h"
#include "army/RewardUnitUI.h"
#include "army/TankMovement.h"
#include "army/UnitController.h"
#include "army/UnitSpawner.h"
#include "army/WalkBoss.h"
#include "platform/serialization/Reflection.h"

namespace game {

// A component added to the army needs its include and a line here. UnitController comes before
// AirPlane, which names it as its base in Reflect. AgentMovement, the base of AirPlaneMovement, is
// not among the types registered here, so this list alone does not cover the base classes.
void RegisterArmyComponents() {
  engine::RegisterReflected<UnitController>();
  engine::RegisterReflected<AirPlane>();
  engine::RegisterReflected<GoldDropper>();
  engine::RegisterReflected<UnitSpawner>();
  engine::RegisterReflected<Pooshka>();
  engine::RegisterReflected<Projectile>();
  engine::RegisterReflected<ArmyLineRender>();
  engine::RegisterReflected<Boss>();
  engine::RegisterReflected<WalkBoss>();
  engine::RegisterReflected<RewardUnit>();
  engine::RegisterReflected<Reward::RewardController>();
  engine::RegisterReflected<RewardTrigger>();
  engine::RegisterReflected<RewardUnitUI>();
  engine::RegisterReflected<AirPlaneMovement>();
  engine::RegisterReflected<TankMovement>();
}

}  // namespace game
