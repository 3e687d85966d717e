/*
 * Makes one registration call for each of five behaviours; the row structs ButtonType, LevelsCost
 * and PlayerLevel are not behaviours and have no call here.
 */
#include "economy/EconomyComponents.h"

#include "economy/BonusUI.h"
#include "economy/GemsUI.h"
#include "economy/GoldIngot.h"
#include "economy/MoneyUI.h"
#include "economy/SpawnerBonuses.h"
#include "platform/serialization/Reflection.h"

namespace game {

void RegisterEconomyComponents() {
  engine::RegisterReflected<GoldDigger::GoldIngot>();
  engine::RegisterReflected<BonusUI>();
  engine::RegisterReflected<Bonuses::SpawnerBonuses>();
  engine::RegisterReflected<MoneyUI>();
  engine::RegisterReflected<GemsUI>();
}

}  // namespace game
