/*
 * Assembles the mode's objects in code so that a test can run them frame by frame without a scene
 * file. SetUp names the layers, registers the classes and creates the game state before the test
 * body adds anything. A base comes first, because a building is given its base and enters itself
 * in that base's list; the building also gets templates for both sides' units, each with its own
 * weapon and bullet template. Tests then run frames and read results through the returned
 * references or by walking the object tree.
 */
#pragma once
// A small line-push world built in code: the mode's state, bases, buildings with level
// tables, unit and bullet templates, a hero with a joystick handle. Layers 8 "Enemy",
// 9 "Friendly" and 10 "Dead" as the mode's scenes name them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/serialization/Reflection.h"
#include "prototype/BaseController.h"
#include "prototype/BulletController.h"
#include "prototype/GameController.h"
#include "prototype/PlayerController.h"
#include "prototype/ProductionBuilding.h"
#include "prototype/UnitController.h"
#include "prototype/WeaponController.h"
#include "support/WorldTest.h"

namespace prototypetest {

using Legacy::BaseController;
using Legacy::GameController;
using Legacy::Production::ProductionBuilding;
using Legacy::Production::Upgrade;
using Legacy::Units::UnitController;
using Legacy::Units::WeaponController;
using State = Legacy::GameController::GameState;

// These numbers go to SetLayer while searches ask by name, as in Nearest(..., "Enemy"), so SetUp
// must tie each number to its name before a search runs.
constexpr int kEnemyLayer = 8;
constexpr int kFriendlyLayer = 9;
constexpr int kDeadLayer = 10;

/// Frames of one physics step each.
class LineWorld : public support::WorldTest<50> {
 protected:
  void SetUp() override {
    engine::Layers::Set(kEnemyLayer, "Enemy");
    engine::Layers::Set(kFriendlyLayer, "Friendly");
    engine::Layers::Set(kDeadLayer, "Dead");
    RegisterModeClasses();
    game = &world.CreateGameObject("Game").AddComponent<GameController>();
  }
  // Layer names are set through static calls and not on the world, so without the reset they would
  // carry over into the next test.
  void TearDown() override { engine::Layers::Reset(); }

  /// Methods called by name (timed removal, buttons) need the classes' reflection.
  static void RegisterModeClasses() {
    engine::RegisterReflected<GameController>();
    engine::RegisterReflected<BaseController>();
    engine::RegisterReflected<ProductionBuilding>();
    engine::RegisterReflected<UnitController>();
    engine::RegisterReflected<WeaponController>();
    engine::RegisterReflected<Legacy::BulletController>();
    engine::RegisterReflected<Legacy::PlayerController>();
  }

  // An empty object that marks a place. Bases and buildings hold it as a transform, and spawned
  // units become children of their spawn point, which is how tests find them.
  engine::Transform& Point(const std::string& name, engine::Vector3 at) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    return go.transform();
  }

  // The opposing base is left unset and the building list empty. An enemy base without an enemy
  // building is conquered in the first frame, so add its buildings before running any.
  BaseController& Base(const std::string& name, int number, bool enemy, float powerToWin = 10) {
    auto& go = world.CreateGameObject(name);
    auto& b = go.AddComponent<BaseController>();
    b.number = number;
    b.enemy = enemy;
    b.powerToWin = powerToWin;
    b.friendlyFirstMovePoint = &Point(name + "FriendlyGoal", {0, 0, 10});
    b.enemyFirstMovePoint = &Point(name + "EnemyGoal", {0, 0, -10});
    // Bases lie 50 apart along z: number 0 spawns the hero at z = 0, number 1 at 50, number 2 at
    // 100.
    b.playerSpawnPoint = &Point(name + "Spawn", {0, 0, static_cast<float>(number) * 50});
    return b;
  }

  /// A bullet template flying at `speed`.
  engine::GameObject& BulletTemplate(float speed = 20) {
    auto& tpl = world.CreateTemplate("Bullet");
    tpl.AddComponent<Legacy::BulletController>().speed = speed;
    return tpl;
  }

  /// A standing unit template that shoots within `range`.
  engine::GameObject& UnitTemplate(bool enemy, float range = 0.5f) {
    auto& tpl = world.CreateTemplate(enemy ? "EnemyUnit" : "FriendlyUnit");
    tpl.SetLayer(enemy ? kEnemyLayer : kFriendlyLayer);
    tpl.AddComponent<engine::SphereCollider>().radius = 0.5f;
    auto& body = tpl.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    auto& weapon = tpl.AddComponent<WeaponController>();
    weapon.bulletTemplate = &BulletTemplate();
    // The default reach of 0.5 keeps spawned units out of fights a few units away: in the capture
    // test they appear at z = 2 and the foe stands at z = 5, so only the dummy shooter hurts it.
    weapon.searchRadius = range;
    weapon.shootSpeed = 0.5f;
    auto& unit = tpl.AddComponent<UnitController>();
    unit.enemy = enemy;
    unit.maxHp = 3;
    unit.weapon = &weapon;
    unit.immovable = true;
    return tpl;
  }

  /// A building of `base` with one level table entry per record.
  ProductionBuilding& Building(const std::string& name, BaseController& base, bool enemy,
                               std::vector<Upgrade> levels, engine::Vector3 at = {}) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    go.SetLayer(enemy ? kEnemyLayer : kFriendlyLayer);
    go.AddComponent<engine::BoxCollider>();
    auto& b = go.AddComponent<ProductionBuilding>();
    b.enemy = enemy;
    b.maxHp = 5;
    b.mainBase = &base;
    b.upgradeLevel = std::move(levels);
    // Counted from the member, because `levels` has been moved from by now.
    b.maxLevel = static_cast<int>(b.upgradeLevel.size());
    b.spawnPosFriendly = &Point(name + "FriendlySpawn", at + engine::Vector3(0, 0, 2));
    b.spawnPosEnemy = &Point(name + "EnemySpawn", at + engine::Vector3(0, 0, -2));
    // Both sides' templates are set whatever `enemy` says, since a building changes side when it
    // is captured.
    b.friendlyTemplate = &UnitTemplate(false);
    b.enemyTemplate = &UnitTemplate(true);
    // The link runs both ways: the building knows its base through mainBase, and the base finds
    // its buildings here when it sums strength and checks for conquest.
    base.buildings.emplace_back(&b);
    return b;
  }

  // Cap times strength is what a building adds to its base's power: Level(1, 0, 2, 3) adds 6. The
  // cooldown is in seconds.
  static Upgrade Level(int level, int cost, int cap, int strength, float cooldown = 0.5f) {
    return Upgrade{level, cost, cap, strength, cooldown};
  }

  /// Live (not yet destroyed) units of the world.
  int Units() {
    int n = 0;
    for (auto* go : AllObjects())
      if (go->GetComponent<UnitController>() && !go->destroyPending()) ++n;
    return n;
  }

  // Returns a snapshot, so a caller may delete a unit while looping over it. Do not keep the
  // pointers across frames, which may destroy the objects.
  std::vector<engine::GameObject*> AllObjects() {
    std::vector<engine::GameObject*> out;
    for (auto* root : world.roots()) Collect(root->gameObject(), out);
    return out;
  }

  GameController* game = nullptr;

 private:
  // Depth first, parent before children. Looking at the roots alone would miss spawned units,
  // which hang below their spawn points.
  static void Collect(engine::GameObject& go, std::vector<engine::GameObject*>& out) {
    out.push_back(&go);
    for (int i = 0; i < go.transform().childCount(); ++i)
      Collect(go.transform().GetChild(i).gameObject(), out);
  }
};

}  // namespace prototypetest
