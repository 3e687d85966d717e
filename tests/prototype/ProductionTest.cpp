// Production buildings, units, weapons and bullets of the mode.
#include "platform/core/Transform.h"
#include "prototype/TargetSearch.h"
#include "tests/prototype/LineWorld.h"

namespace prototypetest {
namespace {

class Production : public LineWorld {
 protected:
  /// A friendly building at level 1 of a one-entry table, in base number `number`.
  ProductionBuilding& Barracks(int cap, int number = 0, float cooldown = 0.1f) {
    auto& base = Base("Base" + std::to_string(number), number, false);
    return Building("Barracks", base, false, {Level(1, 0, cap, 1, cooldown)});
  }

  /// A standing fighter of the given side at `at`, with a collider on its side's layer.
  UnitController& Dummy(const std::string& name, bool enemy, engine::Vector3 at, int hp = 10) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    go.SetLayer(enemy ? kEnemyLayer : kFriendlyLayer);
    go.AddComponent<engine::SphereCollider>().radius = 0.5f;
    auto& u = go.AddComponent<UnitController>();
    u.enemy = enemy;
    // Only the maximum is given here; the tests read or change hp after at least one frame has
    // run.
    u.maxHp = hp;
    u.immovable = true;
    return u;
  }
};

TEST_F(Production, BuildingHoldsAtItsUnitCapUntilAUnitIsRemoved) {
  auto& b = Barracks(3);

  Frames(100);  // 2 s: room for far more than three spawns
  EXPECT_EQ(b.unitCounter, 3);
  EXPECT_EQ(Units(), 3);

  for (auto* go : AllObjects())
    if (auto* u = go->GetComponent<UnitController>()) {
      u->DeleteSelf();
      break;
    }
  // No frame has run since DeleteSelf, so the building's count must drop within that call and not
  // when the object goes away.
  EXPECT_EQ(b.unitCounter, 2);
  Frames(10);  // the building looks again within 0.1 s
  EXPECT_EQ(b.unitCounter, 3);
  EXPECT_EQ(Units(), 3);
}

TEST_F(Production, SpawnedUnitsKnowTheirBuildingAndSide) {
  auto& base = Base("Base1", 1, true);
  auto& b = Building("Den", base, true, {Level(1, 0, 1, 1)});
  game->currentLevel = 0;

  Frames(2);

  ASSERT_EQ(Units(), 1);
  // An enemy building puts its units under spawnPosEnemy, so the first child there is the spawned
  // unit.
  auto* unit = b.spawnPosEnemy->GetChild(0).gameObject().GetComponent<UnitController>();
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->_productionBuilding.get(), &b);
  EXPECT_TRUE(unit->enemy);
}

struct BaseAheadCase {
  int baseNumber;
  int currentLevel;
  bool produces;
};

class ProductionByBaseOrder : public Production,
                              public ::testing::WithParamInterface<BaseAheadCase> {};

TEST_P(ProductionByBaseOrder, OnlyTheNextBaseProduces) {
  const BaseAheadCase c = GetParam();
  game->currentLevel = c.currentLevel;
  auto& b = Barracks(2, c.baseNumber);

  Frames(30);

  EXPECT_EQ(b.unitCounter > 0, c.produces);
}

// A base produces when its number is at most one above the current level: base 3 is silent at
// level 1, two steps ahead, and starts at level 2.
INSTANTIATE_TEST_SUITE_P(Bases, ProductionByBaseOrder,
                         ::testing::Values(BaseAheadCase{0, 0, true}, BaseAheadCase{1, 0, true},
                                           BaseAheadCase{2, 0, false}, BaseAheadCase{3, 1, false},
                                           BaseAheadCase{3, 2, true}));

TEST_F(Production, CaptureStateStopsProductionAndFireButNotBulletsInFlight) {
  auto& b = Barracks(5, 0, 0.2f);
  auto& shooter = Dummy("Shooter", false, {0, 0, 0});
  auto& weapon = shooter.gameObject().AddComponent<WeaponController>();
  weapon.bulletTemplate = &BulletTemplate(5);
  weapon.searchRadius = 10;
  weapon.shootSpeed = 0.5f;
  shooter.weapon = &weapon;
  auto& foe = Dummy("Foe", true, {0, 0, 5}, 10);

  // These 0.04 s are shorter than both the 0.2 s spawn cooldown and the 0.5 s between shots, so
  // neither can happen twice.
  Frames(2);  // one spawn, one shot
  ASSERT_EQ(b.unitCounter, 1);
  game->SetGameState(State::captureBase);
  const int spawned = b.unitCounter;

  // 3 s would allow several more spawns under the cap of 5 and about six more shots, while the
  // first bullet needs only about 1 s for its 5 units.
  Frames(150);

  EXPECT_EQ(b.unitCounter, spawned);
  EXPECT_EQ(foe.hp, 10 - weapon.damage);  // the first bullet still hit, no other was fired
}

TEST_F(Production, BulletWhoseTargetIsDestroyedFliesOnAndDealsNoDamage) {
  auto& shooter = Dummy("Shooter", false, {0, 0, 0});
  auto& weapon = shooter.gameObject().AddComponent<WeaponController>();
  weapon.bulletTemplate = &BulletTemplate(5);
  auto& foe = Dummy("Foe", true, {0, 0, 5});
  Frames(1);
  weapon.Shoot(foe);
  Frames(10);  // on the way
  world.Destroy(foe.gameObject());
  auto& other = Dummy("Bystander", true, {0, 1.5f, 5});  // standing at the last known point

  // After 0.2 s at speed 5 the bullet has about 4 of its 5 units left, or 0.8 s; these 1.2 s let
  // it arrive.
  Frames(60);

  int bullets = 0;
  for (auto* go : AllObjects()) bullets += go->GetComponent<Legacy::BulletController>() ? 1 : 0;
  EXPECT_EQ(bullets, 0);  // arrived and gone
  EXPECT_EQ(other.hp, 10);
}

TEST_F(Production, BulletDamagesOnArrival) {
  auto& shooter = Dummy("Shooter", false, {0, 0, 0});
  auto& weapon = shooter.gameObject().AddComponent<WeaponController>();
  weapon.bulletTemplate = &BulletTemplate(5);
  weapon.damage = 4;
  auto& foe = Dummy("Foe", true, {0, 0, 5});
  Frames(1);

  // shooter.weapon is left unset, unlike in the capture test, and the final 10 - 4 = 6 holds only
  // if this is the one shot fired.
  EXPECT_FLOAT_EQ(weapon.Shoot(foe), weapon.shootSpeed);
  Frames(100);

  EXPECT_EQ(foe.hp, 6);
}

// Capture does not restore health, so each later hit finds hp at or below 0 and captures the
// building again, throwing away upgrades made in between. The building stays active throughout.
TEST_F(Production, BuildingAtNoHealthIsCapturedAgainOnEveryHit) {
  auto& base = Base("Base1", 1, true);
  auto& b = Building("Den", base, true, {Level(1, 5, 1, 1), Level(2, 10, 2, 2), Level(3, 0, 3, 3)});
  b.startLevel = 2;
  b.baseLevelOnCapture = 0;
  Frames(1);
  ASSERT_EQ(b.level, 2);

  b.BulletHit(b.maxHp);
  EXPECT_FALSE(b.enemy);
  EXPECT_EQ(b.gameObject().layer(), kFriendlyLayer);
  // baseLevelOnCapture of 0 leads to level 1, the first entry of the table, and the strength
  // follows from that entry.
  EXPECT_EQ(b.level, 1);
  EXPECT_EQ(b.buildingStrength, 1);

  b.ChangeLevel(2);  // upgraded by the hero afterwards
  b.BulletHit(1);
  EXPECT_LE(b.hp, 0);
  EXPECT_EQ(b.level, 1);
  EXPECT_TRUE(b.gameObject().activeSelf());
}

TEST_F(Production, CapturingTheLastEnemyBuildingConquersTheBase) {
  auto& base = Base("Base1", 1, true);
  auto& b = Building("Den", base, true, {Level(1, 0, 1, 1)});
  Frames(1);
  ASSERT_TRUE(base.enemy);

  b.BulletHit(b.maxHp);
  // The hit changes only the building's side; the base finds that no enemy building is left when
  // it runs its next frame.
  Frames(1);

  EXPECT_FALSE(base.enemy);
  EXPECT_EQ(game->currentLevel, 1);
}

TEST_F(Production, DeadUnitDropsGoldOnEveryDeathAndIsRemovedOnce) {
  // The 100 s cooldown outlasts the whole test, so no replacement unit can spoil the zero counts
  // at the end.
  auto& b = Barracks(1, 0, 100);
  auto& goldTpl = world.CreateTemplate("Gold");
  goldTpl.AddComponent<engine::Rigidbody>().useGravity = false;
  // Set on the template before the first spawn, so that the spawned copy carries it.
  b.friendlyTemplate->GetComponent<UnitController>()->goldTemplate = &goldTpl;
  Frames(2);
  auto& unitObject = b.spawnPosFriendly->GetChild(0).gameObject();
  auto* unit = unitObject.GetComponent<UnitController>();

  unit->BulletHit(unit->maxHp);
  Frames(1);
  unit->BulletHit(1);  // a bullet that was already in flight
  EXPECT_EQ(unitObject.layer(), kDeadLayer);
  EXPECT_EQ(unit->unitState, UnitController::UnitState::Death);
  // One gold child for each of the two hits: the second hit on a dead unit drops gold again.
  EXPECT_EQ(unitObject.transform().childCount(), 2);

  Frames(260);  // past both removals

  // Both hits lead to a removal, yet the counter must end at 0 and not at -1. The unit itself is
  // gone by now, so only the world and the building are read.
  EXPECT_EQ(Units(), 0);
  EXPECT_EQ(b.unitCounter, 0);
}

TEST_F(Production, SearchTakesTheNearestLiveVulnerableFighterAndAcceptsBuildings) {
  auto& near = Dummy("Near", true, {0, 0, 1});
  near.invincible = true;
  auto& middle = Dummy("Middle", true, {0, 0, 2});
  auto& base = Base("Base1", 1, true);
  // A unit cap of 0 keeps the building from spawning enemies that the search could find instead of
  // it.
  auto& building = Building("Den", base, true, {Level(1, 0, 0, 1)}, {0, 0, 3});
  Frames(1);

  EXPECT_EQ(Legacy::TargetSearch::Nearest({0, 0, 0}, 5, "Enemy"), &middle);
  middle.hp = -1;
  EXPECT_EQ(Legacy::TargetSearch::Nearest({0, 0, 0}, 5, "Enemy"), &building);
  building.hp = -3;  // a captured-again building still counts
  EXPECT_EQ(Legacy::TargetSearch::Nearest({0, 0, 0}, 5, "Enemy"), &building);
  EXPECT_EQ(Legacy::TargetSearch::Nearest({0, 0, 0}, 5, "Friendly"), nullptr);
  // Within 1.2 only the invincible fighter is in reach; the sphere of the middle one begins at z =
  // 2 - 0.5 = 1.5.
  EXPECT_EQ(Legacy::TargetSearch::Nearest({0, 0, 0}, 1.2f, "Enemy"), nullptr);
}

}  // namespace
}  // namespace prototypetest
