#pragma once
// ArmyKit: builders of the army's objects from the game's own classes, shared by the benches:
// the soldier template (walking agent, capsule body, sensing sphere, gun), zones, spawners
// sending waves of it, cannons and towers.
#include <memory>

#include "army/Pooshka.h"
#include "army/Projectile.h"
#include "army/UnitController.h"
#include "army/UnitSpawner.h"
#include "combat/Checker.h"
#include "combat/Target.h"
#include "economy/SpawnerBonuses.h"
#include "flow/BulletController.h"
#include "flow/Level.h"
#include "flow/ShootController.h"
#include "flow/Tower.h"
#include "movement/AgentMovement.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace bench {

class ArmyKit {
 public:
  static constexpr int kSensorLayer = 11;
  static constexpr int kBodyLayer = 12;

  /// Makes the bullet and shell templates. Sensors ignore sensors and bodies ignore bodies
  /// (agents keep their own spacing), as in the game's scenes; a sensor meets the bodies
  /// around it.
  explicit ArmyKit(engine::World& w) : world(w) {
    auto& shellTpl = world.CreateTemplate("Shell");
    shellTpl.AddComponent<engine::MeshRenderer>();
    shell = &shellTpl.AddComponent<Projectile>();
    auto& bulletTpl = world.CreateTemplate("Bullet");
    auto& body = bulletTpl.AddComponent<engine::MeshRenderer>();
    bullet = &bulletTpl.AddComponent<BulletController>();
    bullet->render = &body;
    engine::Physics::IgnoreLayerCollision(kSensorLayer, kSensorLayer, true);
    engine::Physics::IgnoreLayerCollision(kBodyLayer, kBodyLayer, true);
  }

  /// A gun firing homing bullets and a sensing sphere of radius `reach` reporting to `owner`.
  void Arm(engine::GameObject& go, Target& owner, float coolDown, float reach) {
    auto& gun = go.AddComponent<ShootController>();
    gun.main = &owner;
    gun.bulletPref = bullet;
    gun.coolDown = coolDown;
    gun.speed = 20;
    auto& sensor = world.CreateGameObject("Sensor", &go.transform());
    sensor.SetLayer(kSensorLayer);
    auto& sphere = sensor.AddComponent<engine::SphereCollider>();
    sphere.radius = reach;
    sphere.isTrigger = true;
    sensor.AddComponent<Checker>().main = &owner;
  }

  /// The soldier template: 20 hit points, speed 3, a sensing sphere of radius 5.
  UnitController& Soldier() {
    auto& tpl = world.CreateTemplate("Soldier");
    auto& u = tpl.AddComponent<UnitController>();
    u.maxHp = 20;
    tpl.SetLayer(kBodyLayer);
    tpl.AddComponent<engine::CapsuleCollider>();
    auto& agent = tpl.AddComponent<engine::NavMeshAgent>();
    agent.speed = 3;
    agent.radius = 0.3f;
    auto& move = tpl.AddComponent<AgentMovement>();
    move.agent = &agent;
    u.agent = &move;
    Arm(tpl, u, 0.8f, 5);
    return u;
  }

  Level& Zone(float z) {
    auto& go = world.CreateGameObject("Zone");
    go.transform().SetPosition({0, 0, z});
    auto& level = go.AddComponent<Level>();
    level.bridgeRange = 8;
    return level;
  }

  /// A spawner of `unit` in `zone`, 5 units a wave.
  void Spawner(Level& zone, int id, engine::Vector3 at, UnitController& unit) {
    auto& go = world.CreateGameObject("Spawner", &zone.transform());
    go.SetActive(false);
    auto& point = world.CreateGameObject("Point", &go.transform());
    point.transform().SetPosition(at);
    go.AddComponent<Bonuses::SpawnerBonuses>();
    auto& s = go.AddComponent<UnitSpawner>();
    s.ID = id;
    s.levels = {5};
    s.enemyLevel = 5;
    s.spawnPoint = &point.transform();
    s.unitTemplate = &unit;
    go.SetActive(true);
  }

  Pooshka& Cannon(Level& zone, engine::Vector3 at) {
    auto& go = world.CreateGameObject("Cannon", &zone.transform());
    go.SetActive(false);
    go.transform().SetPosition(at);
    go.AddComponent<Bonuses::SpawnerBonuses>();
    auto& c = go.AddComponent<Pooshka>();
    c.projectilePref = shell;
    c.shootRate = 2;
    c.height = 15;
    c.randomRangeZ = 4;
    c.explosionRange = 3;
    c.damageProjectile = 2;
    go.SetActive(true);
    return c;
  }

  /// A tower of `zone` (its side follows the zone's) that does not fall.
  void TowerAt(Level& zone, engine::Vector3 at) {
    auto& go = world.CreateGameObject("Tower", &zone.transform());
    go.transform().SetPosition(at);
    go.SetLayer(kBodyLayer);
    auto& t = go.AddComponent<Tower>();
    t.maxHp = 1000000;
    go.AddComponent<engine::BoxCollider>().size = {2, 3, 2};
    Arm(go, t, 0.5f, 10);
  }

  engine::World& world;
  BulletController* bullet = nullptr;
  Projectile* shell = nullptr;
};

}  // namespace bench
