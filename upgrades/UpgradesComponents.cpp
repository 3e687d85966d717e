/*
 * Makes one reflection registration call per upgrade component type; the types are listed by hand,
 * so adding another here takes both its header and a call.
 */
#include "upgrades/UpgradesComponents.h"

#include "platform/serialization/Reflection.h"
#include "upgrades/DiggerGold.h"
#include "upgrades/GoldUpgradeZone.h"
#include "upgrades/PlayerUpgradeZone.h"
#include "upgrades/SpawnerUpgradeUI.h"
#include "upgrades/UpgradeZone.h"

namespace game {

void RegisterUpgradesComponents() {
  engine::RegisterReflected<DiggerGold>();
  engine::RegisterReflected<GoldUpgradeZone>();
  engine::RegisterReflected<SpawnerUpgradeUI>();
  engine::RegisterReflected<UpgradeZone>();
  engine::RegisterReflected<PlayerUpgradeZone>();
}

}  // namespace game
