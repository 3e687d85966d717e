/*
 * Builds the same starting scene for every army test and offers helpers that add fully wired
 * objects to it. SetUp resets the process-wide settings, then creates the manager, the chain of
 * zones and the price tables, and leaves pointers to them in the fixture's fields. The spawner and
 * cannon helpers create their object switched off, add and fill its components and switch it on
 * last, so that it starts with its references in place. Units and combatants are active from the
 * beginning and get their side and health just after the component is added.
 */
#pragma once
// A small army world: a game manager over a chain of three zones (a friendly base with its
// minPoint, the hostile zone being fought, one spare), a wallet, the group price tables, and
// helpers that make units, spawners, cannons, sensors and shells. The manager's spawn tick is
// held back; tests raise it themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/ArmyLineRender.h"
#include "army/Pooshka.h"
#include "army/Projectile.h"
#include "army/UnitController.h"
#include "army/UnitSpawner.h"
#include "combat/Checker.h"
#include "combat/Target.h"
#include "economy/MoneyUI.h"
#include "economy/SpawnerBonuses.h"
#include "flow/GameManager.h"
#include "flow/GoldUpgradeUI.h"
#include "flow/Level.h"
#include "platform/animation/Animation.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "support/WorldTest.h"
#include "upgrades/SpawnerUpgradeUI.h"
#include "upgrades/UpgradeZone.h"

namespace armytest {

using engine::Vector3;

class ArmyWorld : public support::WorldTest<50> {
 protected:
  void SetUp() override {
    // Preferences, time scale and random state are shared by the process. Resetting them here
    // keeps one test from affecting the next, and the fixed seed makes random draws repeat from
    // run to run.
    engine::PlayerPrefs::Reset();
    engine::Time::SetTimeScale(1);
    engine::Random::InitState(7);
    auto& managers = world.CreateGameObject("Managers");
    gm = &managers.AddComponent<GameManager>();
    const auto& shader = engine::Shader::Declare("Standard");
    gm->friendlyMat = std::make_shared<engine::Material>(shader, "Friendly");
    gm->enemyMat = std::make_shared<engine::Material>(shader, "Enemy");
    // Both values are far longer than the game time a test plays through, which is what keeps the
    // manager's own tick from coming due.
    gm->maxTime = 1e9f;
    gm->coolDown = 1e9f;
    base = &Zone("Base", 0);
    front = &Zone("Front", 40);
    front->bridgeRange = 3;
    spare = &Zone("Spare", 80);
    // The order in this list is the order of the chain, and it matches the zones' positions at z
    // 0, 40 and 80.
    gm->levels = {base, front, spare};
    auto& minPoint = world.CreateGameObject("MinPoint", &base->transform());
    // SetPosition takes a world position, so the point stands at z 12, between the base at 0 and
    // the front at 40.
    minPoint.transform().SetPosition({0, 0, 12});
    base->minPoint = &minPoint.transform();
    money = &managers.AddComponent<MoneyUI>();
    prices = &managers.AddComponent<SpawnerUpgradeUI>();
    // Nine rows of five prices, all the same: index 0 costs 100 and index 4 costs 500, whichever
    // row is read.
    prices->costs.resize(9);
    for (auto& row : prices->costs) row.costs = {100, 200, 300, 400, 500};
  }
  void TearDown() override {
    engine::PlayerPrefs::Reset();
    engine::Time::SetTimeScale(1);
  }

  /// A zone object (inactive until the manager or a test switches it on).
  Level& Zone(const std::string& name, float z) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition({0, 0, z});
    // Switched off before Level is added, so the component does not start on an active object.
    go.SetActive(false);
    return go.AddComponent<Level>();
  }
  /// A zone outside the chain, switched on and told its side and LevelID now.
  Level& OwnZone(const std::string& name, bool friendly, int levelID) {
    // At z 200 the zone is well clear of the chain, which ends at 80. It is not added to
    // gm->levels, so the test has to switch it on and call Init itself.
    Level& z = Zone(name, 200);
    z.gameObject().SetActive(true);
    z.Init(friendly, levelID);
    return z;
  }

  /// A combatant with a unit controller (no movement) and an animator-free body.
  template <class U = UnitController>
  U& Unit(const std::string& name, bool enemy, Vector3 at, int hp = 10) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    // The object is already active here, so anything U does while being added sees the default
    // isEnemy and maxHp; the values passed in arrive on the next lines.
    auto& u = go.AddComponent<U>();
    u.isEnemy = enemy;
    u.maxHp = hp;
    return u;
  }
  // A bare Target without a unit controller, for tests that need something with a side and health
  // but no unit behaviour.
  Target& Combatant(const std::string& name, bool enemy, Vector3 at, int hp = 10) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    auto& t = go.AddComponent<Target>();
    t.isEnemy = enemy;
    t.maxHp = hp;
    return t;
  }
  /// A sensor volume on its own child object, reporting to `owner`.
  Checker& Sensor(Target& owner, float radius = 0.5f) {
    auto& go = world.CreateGameObject("Sensor", &owner.transform());
    // A local position of zero centres the sensor on its owner, and as a child it moves along with
    // it.
    go.transform().SetLocalPosition({0, 0, 0});
    auto& c = go.AddComponent<engine::SphereCollider>();
    c.radius = radius;
    c.isTrigger = true;
    auto& s = go.AddComponent<Checker>();
    s.main = &owner;
    return s;
  }

  engine::ParticleSystem& Effect(engine::GameObject& parent, const std::string& name) {
    auto& go = world.CreateGameObject(name, &parent.transform());
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    // The effect stays silent until the code under test plays it, so a playing effect shows that
    // the code asked for it.
    ps.playOnAwake = false;
    return ps;
  }
  engine::GameObject& Marker(engine::GameObject& parent, const std::string& name) {
    return world.CreateGameObject(name, &parent.transform());
  }
  engine::Text& Label(engine::GameObject& parent, const std::string& name) {
    return world.CreateGameObject(name, &parent.transform()).AddComponent<engine::Text>();
  }

  UnitController& UnitTemplate() {
    // Every call makes a new template, so spawners do not share one, and changing the template of
    // one leaves the others alone.
    auto& tpl = world.CreateTemplate("Soldier");
    auto& u = tpl.AddComponent<UnitController>();
    u.renderers = {&tpl.AddComponent<engine::MeshRenderer>()};
    return u;
  }

  /// A spawner of `type` inside `zone`, with its pad parts and bonus set.
  UnitSpawner& Spawner(Level& zone, TypeArmy type, int id, std::vector<int> levels) {
    auto& go = world.CreateGameObject("Spawner", &zone.transform());
    // Switched off while it is being wired; otherwise the spawner could start before its spawn
    // point, template and labels are set.
    go.SetActive(false);
    auto& point = Marker(go, "SpawnPoint");
    // The spawn point is a world position at x 1 and 2 units past the zone's z; for the front zone
    // at 40 that gives z 42.
    point.transform().SetPosition({1, 0, zone.transform().position().z + 2});
    go.AddComponent<Bonuses::SpawnerBonuses>();
    auto& s = go.AddComponent<UnitSpawner>();
    s.typeArmy = type;
    s.ID = id;
    s.levels = std::move(levels);
    s.spawnPoint = &point.transform();
    s.unitTemplate = &UnitTemplate();
    s.arrow = &Marker(go, "Arrow");
    s.friendStuff = &Marker(go, "FriendStuff");
    s.costText = &Label(go, "Cost");
    s.upgradeEffect = &Effect(go, "UpgradeEffect");
    go.SetActive(true);
    return s;
  }

  Projectile& ShellTemplate() {
    auto& tpl = world.CreateTemplate("Shell");
    tpl.AddComponent<engine::MeshRenderer>();
    return tpl.AddComponent<Projectile>();
  }
  // The position is in world space and does not follow the zone: with the default, a cannon made
  // for the front zone still stands at z 0, so pass a position when the distance matters.
  Pooshka& Cannon(Level& zone, Vector3 at = {5, 0, 0}) {
    auto& go = world.CreateGameObject("Cannon", &zone.transform());
    go.SetActive(false);
    go.transform().SetPosition(at);
    go.AddComponent<Bonuses::SpawnerBonuses>();
    auto& c = go.AddComponent<Pooshka>();
    c.projectilePref = &ShellTemplate();
    c.animation = &go.AddComponent<engine::Animation>();
    // The clip must not start by itself, so that a playing animation shows that the cannon was
    // fired.
    c.animation->playAutomatically = false;
    c.animation->clip = "Fire";
    c.animation->clipLength = 10;
    c.poof = &Effect(go, "Poof");
    c.arrow = &Marker(go, "Arrow");
    c.costText = &Label(go, "Cost");
    c.friendStuff = &Marker(go, "FriendStuff");
    // Three entries, all at 0. A test that needs other levels has to change them after this call,
    // when the cannon is already switched on.
    c.levels_ = {0, 0, 0};
    go.SetActive(true);
    return c;
  }

  template <class T>
  std::vector<T*> Live() {
    // Collects the first T on each root object, so components on child objects, such as a spawner
    // inside a zone, are not found. Objects waiting to be destroyed may still be among the roots
    // and are left out, so the count matches what is really left in play.
    std::vector<T*> out;
    for (engine::Transform* t : world.roots())
      if (auto* c = t->gameObject().GetComponent<T>(); c && !t->gameObject().destroyPending())
        out.push_back(c);
    return out;
  }

  // These pointers own nothing: the objects belong to the world, and SetUp fills the pointers anew
  // for each test.
  GameManager* gm = nullptr;
  Level* base = nullptr;
  Level* front = nullptr;
  Level* spare = nullptr;
  MoneyUI* money = nullptr;
  SpawnerUpgradeUI* prices = nullptr;
};

}  // namespace armytest
