/*
 * Keeps a base's strength total and turns a beaten enemy base over to the player. Awake copies the
 * opposing strength, so LineController can read enemyPower from its Start on. Update polls the
 * buildings, whose `enemy` flag is cleared in ProductionBuilding::Death, and calls ConquerBase,
 * which writes to the hero and to GameController::main.
 */
#include "prototype/BaseController.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/serialization/Reflection.h"
#include "prototype/GameController.h"
#include "prototype/PlayerController.h"
#include "prototype/ProductionBuilding.h"

namespace Legacy {

void BaseController::Awake() {
  if (enemyBase) enemyPower = enemyBase->powerToWin;
}

void BaseController::Update() {
  // Rebuilt from zero, so a building's change of level shows in the next sum without any notice:
  // buildings of strength 10 and 15 give 25.
  friendlyPower = 0;
  bool anyEnemyBuilding = false;
  for (const auto& b : buildings) {
    if (!b) continue;
    friendlyPower += static_cast<float>(b->buildingStrength);
    anyEnemyBuilding = anyEnemyBuilding || b->enemy;
  }
  // ConquerBase clears `enemy`, so this does not fire again on the next frame. An enemy base with
  // no buildings, or only empty entries, falls on its first Update.
  if (enemy && !anyEnemyBuilding) ConquerBase();
}

void BaseController::ConquerBase() {
  enemy = false;
  for (const auto* go : {&previosBase, &previosBridge, &backWall})
    if (*go) (*go)->SetActive(false);
  if (PlayerController* hero = PlayerController::instance.get()) {
    hero->spawnPoint = playerSpawnPoint;
    if (playerSpawnPoint) hero->PlaceAt(playerSpawnPoint->position());
  }
  // Conquering base 2 sets the level to 2, and buildings of bases up to number 3 may then produce,
  // since ProductionBuilding::MayProduce compares currentLevel + 1.
  if (GameController* gc = GameController::main.get()) gc->currentLevel = number;
}

void BaseController::CheckSetUp(std::vector<std::string>& faults) const {
  if (enemy && powerToWin <= 0)
    faults.push_back(fmt::format(
        "powerToWin is {}: an enemy base needs a value above 0 (the front line divides by it)",
        powerToWin));
  // An enemy enemyBase reports itself above; a friendly one opposed by this base does not.
  if (enemyBase && !enemyBase->enemy && enemyBase->powerToWin <= 0)
    faults.push_back(
        fmt::format("enemyBase: powerToWin of \"{}\" is {}: an opposed base needs a value above 0",
                    enemyBase->gameObject().name(), enemyBase->powerToWin));
}

void BaseController::Reflect(engine::Reflection<BaseController>& r) {
  r.Field("number", &BaseController::number);
  r.Field("enemy", &BaseController::enemy);
  r.Field("powerToWin", &BaseController::powerToWin);
  r.Field("enemyBase", &BaseController::enemyBase).Optional();
  r.Field("buildings", &BaseController::buildings);
  r.Field("playerSpawnPoint", &BaseController::playerSpawnPoint);
  r.Field("friendlyFirstMovePoint", &BaseController::friendlyFirstMovePoint);
  r.Field("enemyFirstMovePoint", &BaseController::enemyFirstMovePoint);
  r.Field("backWall", &BaseController::backWall).Optional();
  r.Field("previosBase", &BaseController::previosBase).Optional();
  r.Field("previosBridge", &BaseController::previosBridge).Optional();
  r.Field("friendlyPower", &BaseController::friendlyPower);
  r.Field("enemyPower", &BaseController::enemyPower);
  r.Method("ConquerBase", &BaseController::ConquerBase);
  r.CheckStops(&BaseController::CheckSetUp);
}

}  // namespace Legacy
