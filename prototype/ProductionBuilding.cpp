/*
 * Spawns units for one side and changes sides when its health runs out. Start applies a level from
 * upgradeLevel and launches the Production coroutine, which asks MayProduce before each SpawnUnit.
 * The `enemy` flag links the parts: it selects the material, the template and the spawn place, and
 * BaseController polls it to see whether the base has fallen. Levels feed the same base through
 * buildingStrength.
 */
#include "prototype/ProductionBuilding.h"

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"
#include "prototype/BaseController.h"
#include "prototype/GameController.h"
#include "prototype/UnitController.h"

namespace Legacy::Production {

void ProductionBuilding::Awake() {
  renderer = GetComponent<engine::Renderer>();
  // Has to be read before UpdateMaterial first runs in Start, which may put enemyMaterial on the
  // renderer; after that the friendly look could no longer be taken from it.
  if (renderer) friendlyMaterial = renderer->sharedMaterial();
}

void ProductionBuilding::Start() {
  Damagable::Start();
  if (mainBase) {
    friendlyFirstMovePoint = mainBase->friendlyFirstMovePoint;
    enemyFirstMovePoint = mainBase->enemyFirstMovePoint;
  } else {
    engine::Log::Error("{}: ProductionBuilding.mainBase is empty: the building never produces",
                       gameObject().name());
  }
  // startLevel counts from 1 and the list from 0, so startLevel 1 takes entry 0. Applied before
  // the coroutine starts, so that unitCap and spawnCooldown are in place for it.
  ChangeLevel(startLevel - 1);
  StartCoroutine(Production());
  UpdateMaterial();
}

void ProductionBuilding::ChangeLevel(int index) {
  // A bad index leaves the values of the former level in force.
  if (index < 0 || index >= static_cast<int>(upgradeLevel.size())) {
    engine::Log::Error("{}: ProductionBuilding.upgradeLevel has no entry {} (it holds {})",
                       gameObject().name(), index, upgradeLevel.size());
    return;
  }
  const Upgrade& u = upgradeLevel[static_cast<size_t>(index)];
  level = u.level;
  upgradeCost = u.upgradeCost;
  unitCap = u.unitCap;
  unitStrength = u.unitStrength;
  spawnCooldown = u.spawnCooldown;
  // Strength counts the units the building may have, not those alive: strength 2 with a cap of 5
  // gives 10. It has to follow the two assignments it multiplies.
  buildingStrength = unitStrength * unitCap;
}

void ProductionBuilding::UpdateMaterial() {
  if (renderer) renderer->SetSharedMaterial(enemy ? enemyMaterial : friendlyMaterial);
}

// Capture takes the place of destruction, so the object and its Production coroutine carry on for
// the friendly side. The flag is cleared first because UpdateMaterial chooses by it.
void ProductionBuilding::Death() {
  enemy = false;
  // Used as a list index as it stands, unlike startLevel: a value of 1 takes the second entry.
  ChangeLevel(baseLevelOnCapture);
  const int friendly = engine::Layers::NameToLayer("Friendly");
  if (friendly >= 0)
    gameObject().SetLayer(friendly);
  else
    engine::Log::Error("{}: captured, but the scene has no layer \"Friendly\"",
                       gameObject().name());
  UpdateMaterial();
}

bool ProductionBuilding::MayProduce() const {
  const GameController* gc = GameController::main.get();
  if (!gc || !mainBase || unitCounter >= unitCap) return false;
  // The capture halts production for both sides.
  if (gc->state == GameController::GameState::captureBase) return false;
  // At currentLevel 0 only bases numbered up to 1 produce; base 2 joins in once the level is 1.
  return gc->currentLevel + 1 >= mainBase->number;
}

engine::Routine ProductionBuilding::Production() {
  for (;;) {
    if (!MayProduce()) {
      // Checks again soon, so a building that becomes free to produce starts within about 0.1 s.
      co_await engine::WaitForSeconds(0.1f);
      continue;
    }
    SpawnUnit();
    // The cooldown is read anew after each unit, so a change of level counts from the next wait
    // on.
    co_await engine::WaitForSeconds(spawnCooldown);
  }
}

void ProductionBuilding::SpawnUnit() {
  // The side is looked up at each spawn, so the first unit after a capture is already a friendly
  // one.
  const engine::Ref<engine::GameObject>& tpl = enemy ? enemyTemplate : friendlyTemplate;
  const engine::Ref<engine::Transform>& parent = enemy ? spawnPosEnemy : spawnPosFriendly;
  // The count goes up even without a template, so a faulty building stops at its cap.
  ++unitCounter;
  if (!tpl) {
    engine::Log::Error("{}: ProductionBuilding.{} is empty", gameObject().name(),
                       enemy ? "enemyTemplate" : "friendlyTemplate");
    return;
  }
  engine::GameObject& unit = world().Instantiate(*tpl, parent.get());
  // Gives the unit a link back to the building that made it; a template without a UnitController
  // is still spawned, but gets no link.
  if (auto* u = unit.GetComponent<Units::UnitController>()) u->setProductionBuilding(this);
}

void ProductionBuilding::Reflect(engine::Reflection<ProductionBuilding>& r) {
  r.Base<Damagable>();
  r.Field("buildingName", &ProductionBuilding::buildingName);
  r.Field("friendlyTemplate", &ProductionBuilding::friendlyTemplate);
  r.Field("enemyTemplate", &ProductionBuilding::enemyTemplate);
  r.Field("startLevel", &ProductionBuilding::startLevel);
  r.Field("enemyMaterial", &ProductionBuilding::enemyMaterial);
  r.Field("spawnPosFriendly", &ProductionBuilding::spawnPosFriendly);
  r.Field("spawnPosEnemy", &ProductionBuilding::spawnPosEnemy);
  r.Field("mainBase", &ProductionBuilding::mainBase);
  r.Field("maxLevel", &ProductionBuilding::maxLevel);
  r.Field("baseLevelOnCapture", &ProductionBuilding::baseLevelOnCapture);
  r.Field("upgradeLevel", &ProductionBuilding::upgradeLevel);
  r.Field("buildingStrength", &ProductionBuilding::buildingStrength);
  r.Field("friendlyFirstMovePoint", &ProductionBuilding::friendlyFirstMovePoint).Optional();
  r.Field("enemyFirstMovePoint", &ProductionBuilding::enemyFirstMovePoint).Optional();
  r.Field("friendlyMaterial", &ProductionBuilding::friendlyMaterial);
  r.Field("level", &ProductionBuilding::level);
  r.Field("upgradeCost", &ProductionBuilding::upgradeCost);
  r.Field("unitStrength", &ProductionBuilding::unitStrength);
  r.Field("unitCap", &ProductionBuilding::unitCap);
  r.Field("spawnCooldown", &ProductionBuilding::spawnCooldown);
  r.Field("unitCounter", &ProductionBuilding::unitCounter);
  r.Field("renderer", &ProductionBuilding::renderer).Optional();
  r.Method("UpdateMaterial", &ProductionBuilding::UpdateMaterial);
}

}  // namespace Legacy::Production
