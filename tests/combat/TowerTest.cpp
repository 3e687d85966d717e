// Towers and sensors: picking targets, the fall of a tower, the debug key.
#include <fmt/format.h>

#include "combat/Arena.h"
#include "combat/Checker.h"
#include "flow/Level.h"
#include "flow/Tower.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"

using combattest::Arena;
using engine::Vector3;

namespace {
// Builds a tower inside its own zone. A trigger sphere on a child object senses combatants, and
// the Checker beside it reports them to the tower set as its `main`.
class TowerArena : public Arena {
 protected:
  // A zone with a tower that senses within `range`.
  Tower& MakeTower(bool enemy, float range = 6) {
    auto& zoneGo = world.CreateGameObject("Zone");
    zone = &zoneGo.AddComponent<Level>();
    auto& go = world.CreateGameObject("Tower", &zoneGo.transform());
    auto& t = go.AddComponent<Tower>();
    t.isEnemy = enemy;
    t.maxHp = 5;
    t.Animator = &go.AddComponent<engine::Animator>();
    auto& gunner = world.CreateGameObject("Gunner", &go.transform());
    t.lookPers = &gunner.transform();
    auto& poof = world.CreateTemplate("Poof");
    poof.AddComponent<engine::ParticleSystem>().looping = false;
    t.poof = &poof;
    go.AddComponent<engine::BoxCollider>();
    auto& sensor = world.CreateGameObject("Sensor", &go.transform());
    sensor.AddComponent<engine::SphereCollider>().radius = range;
    sensor.GetComponent<engine::SphereCollider>()->isTrigger = true;
    sensor.AddComponent<Checker>().main = &t;
    return t;
  }
  Target& Walker(const std::string& name, bool enemy, Vector3 at) {
    auto& t = Combatant(name, enemy, at);
    // The sensor works through colliders, so a combatant without one would never enter the tower's
    // range.
    t.gameObject().AddComponent<engine::BoxCollider>();
    return t;
  }
  // The zone of the latest MakeTower call. A test with two towers must keep the first pointer
  // before it makes the second.
  Level* zone = nullptr;
};
}  // namespace

TEST_F(TowerArena, SensesOnlyHostileEnabledCombatantsButReportsEveryExit) {
  auto& tower = MakeTower(true);
  auto& friendUnit = Walker("friend", false, {0, 0, 3});
  auto& otherFoe = Walker("foe", true, {0, 0, -3});
  auto& sleeper = Walker("sleeper", false, {3, 0, 0});
  sleeper.SetEnabled(false);
  Frames(3);
  ASSERT_EQ(tower.targets.size(), 1u) << "hostile foe and disabled friend are not reported";
  EXPECT_EQ(tower.targets[0].get(), &friendUnit);
  (void)otherFoe;
  tower.AddTarget(&sleeper);  // as if it had entered while enabled
  // Far outside the range of 6, so the sensor sees an exit. Hostility and being enabled are
  // checked on entry, but this exit still has to remove the entry added by hand, or the tower
  // would keep a target that has gone.
  sleeper.transform().SetPosition({50, 0, 0});
  Frames(3);
  EXPECT_EQ(tower.targets.size(), 1u) << "the exit of a disabled combatant is still reported";
}

TEST_F(TowerArena, TakesTheNearestTurnsItsGunnerAndShootsAnimatingTheState) {
  auto& tower = MakeTower(true);
  Gun(tower, BulletTemplate(), 0.5f);
  Walker("far", false, {0, 0, 5});
  // About 3.6 units away, the root of 2² + 3², against 5 for the other, both within the range of
  // 6. The height of 3 is there to show that the gunner's pitch stays level.
  auto& near = Walker("near", false, {2, 3, 0});
  // Slightly longer than the 0.5 s between searches, so at least one has run by now.
  Seconds(0.6f);
  ASSERT_EQ(tower.unitTarget.get(), &near);
  EXPECT_EQ(tower.Animator->currentState(), "Shoot");
  Vector3 e = tower.lookPers->eulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-3f) << "yaw towards +x";
  EXPECT_NEAR(e.x, 0, 1e-3f) << "a higher target does not tilt the gunner";
  EXPECT_GE(Bullets(), 1);
}

TEST_F(TowerArena, ATargetThatDiesPlaysIdleOneThatLeavesDoesNot) {
  auto& tower = MakeTower(true);
  auto& a = Walker("a", false, {0, 0, 2});
  auto& b = Walker("b", false, {0, 0, 4});
  Seconds(0.6f);
  ASSERT_EQ(tower.unitTarget.get(), &a);
  // Moving out of range ends the targeting without a death. The other walker, at 4 units, is
  // already sensed and takes over, so the animator stays in "Shoot".
  a.transform().SetPosition({40, 0, 0});
  Frames(3);
  EXPECT_EQ(tower.unitTarget.get(), &b);
  EXPECT_EQ(tower.Animator->currentState(), "Shoot");
  tower.Animator->Play("Shoot");
  // This was the last combatant in range, so its death both plays "idle" and leaves the tower with
  // no target.
  b.Die();
  EXPECT_EQ(tower.Animator->currentState(), "idle");
  EXPECT_FALSE(tower.unitTarget);
}

TEST_F(TowerArena, SearchesTwiceASecondOfGameTimeAndNotWhilePaused) {
  // The short range of 3 lets the walker wait unseen at 30 units and be sensed once it is moved to
  // 2.
  auto& tower = MakeTower(true, 3);
  Frames(1);
  auto& late = Walker("late", false, {0, 0, 30});
  Frames(2);
  late.transform().SetPosition({0, 0, 2});
  Frames(3);
  EXPECT_FALSE(tower.unitTarget) << "sensed, but the next search comes within 0.5 s";
  Seconds(0.5f);
  EXPECT_EQ(tower.unitTarget.get(), &late);
  // The search routine ends when it finds a target; none keeps running beside it.
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
  late.transform().SetPosition({0, 0, 30});
  Frames(3);
  // Time stops before the new walker appears, so it can only be picked once game time moves again.
  // The 0.6 s afterwards spans a whole search interval.
  engine::Time::SetTimeScale(0);
  auto& other = Walker("other", false, {0, 0, 2});
  (void)other;
  Frames(100);
  EXPECT_FALSE(tower.unitTarget) << "the search wait does not advance while paused";
  engine::Time::SetTimeScale(1);
  Seconds(0.6f);
  EXPECT_TRUE(tower.unitTarget);
}

TEST_F(TowerArena, KeyBFellsHostileTowersOnlyWithSoundSmokeAndAZoneReport) {
  auto& foeTower = MakeTower(true);
  // Saved here because the next MakeTower call overwrites `zone`.
  Level* foeZone = zone;
  auto& friendTower = MakeTower(false);
  int canEnd = 0;
  Level::levelCanEnded().AddListener(&friendTower, "count", [&] { ++canEnd; });
  engine::Ref<Tower> foeRef = &foeTower;
  Frames(1);
  world.input().KeyDown(engine::KeyCode::B);
  Frames(1);
  EXPECT_FALSE(foeRef);
  EXPECT_TRUE(friendTower.alive());
  // The fall of the tower completes the zone, but the zone changes sides only at the flag. The two
  // flags are therefore expected to differ here.
  EXPECT_TRUE(foeZone->levelCompleted);
  EXPECT_FALSE(foeZone->isFriendly) << "the hero has not reached the flag";
  EXPECT_EQ(canEnd, 1);
  EXPECT_EQ(Played("Explosion"), 1);
  EXPECT_NE(world.Find("Poof"), nullptr);
}

TEST_F(TowerArena, AFriendlyTowerThatFallsStillReportsToItsZone) {
  auto& tower = MakeTower(false);
  Level* z = zone;
  z->isFriendly = true;
  int canEnd = 0;
  Level::levelCanEnded().AddListener(z, "count", [&] { ++canEnd; });
  Frames(1);
  // Far more than the 5 health of the tower, so one hit fells it. The report must go out although
  // the zone is already friendly, and must not change its side.
  tower.TakeDamageIn(nullptr, 99);
  EXPECT_TRUE(z->isFriendly);
  EXPECT_EQ(canEnd, 1);
}

TEST_F(TowerArena, ALongFightKeepsOneSearchRoutinePerCombatantAtMost) {
  auto& tower = MakeTower(true, 8);
  Gun(tower, BulletTemplate(), 0.05f, 5);
  // Thirty waves over 21 s make the tower find targets again and again. A routine left behind by
  // each wave would push the count far beyond 2.
  for (int wave = 0; wave < 30; ++wave) {
    // The remainder spreads the walkers over x from -2 to 2, at most about 3.6 units away and so
    // well inside the range of 8.
    Walker(fmt::format("w{}", wave), false, {static_cast<float>(wave % 5) - 2, 0, 3});
    Seconds(0.7f);
  }
  EXPECT_LE(world.scheduler().routineCount(), 2u) << "one search and perhaps one pair routine";
}
