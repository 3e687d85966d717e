// Army units: march points, target choice, death and gold.
#include <cmath>

#include "ArmyWorld.h"
#include "army/AirPlane.h"
#include "army/GoldDropper.h"
#include "economy/GoldIngot.h"
#include "flow/Tower.h"
#include "platform/physics/Rigidbody.h"

namespace armytest {
namespace {

// Checks how army units pick march points, choose and lose targets, die, and drop gold. Targets
// are handed over with AddTarget in place of a sensor contact, and the unit takes one at its next
// search, which comes every half second; hence the waits of about 0.6 s. A kill has two stages:
// isDie is set at once, while the death event and the removal follow a second later. Most cases
// run a frame after building their objects, so that these have started before they are used.
class Units : public ArmyWorld {
 protected:
  void SetUp() override {
    ArmyWorld::SetUp();
    Frames(1);  // the chain switches its zones on
  }
  GoldDigger::GoldIngot& IngotTemplate() {
    auto& tpl = world.CreateTemplate("Ingot");
    auto& ingot = tpl.AddComponent<GoldDigger::GoldIngot>();
    ingot.body = &tpl.AddComponent<engine::Rigidbody>();
    // Without gravity the dropped ingots stay near the spot where they appear.
    ingot.body->useGravity = false;
    return ingot;
  }
  GoldDropper& Dropper(UnitController& u, int count) {
    auto& d = u.gameObject().AddComponent<GoldDropper>();
    d.dropGoldCount = count;
    d.ignot = &IngotTemplate();
    return d;
  }
};

TEST_F(Units, MarchPointsLieFiveUnitsOnAlongTheSideAndInsideTheFoughtBand) {
  struct Case {
    bool enemy;
    float dz;
  } cases[] = {{false, 5}, {true, -5}};
  for (const Case& c : cases) {
    // The sideways position varies from unit to unit, so the band is checked over many of them; z
    // and y must match each time.
    for (int i = 0; i < 20; ++i) {
      auto& u = Unit("U", c.enemy, {0, 0, 10});
      Frames(1);
      Vector3 p = u.targetPoint();
      EXPECT_FLOAT_EQ(p.z, 10 + c.dz) << "enemy " << c.enemy;
      EXPECT_LE(std::abs(p.x), front->bridgeRange);
      EXPECT_EQ(p.y, 0);
      world.Destroy(u.gameObject());
    }
  }
}

TEST_F(Units, AnArrivedUnitTakesTheNextStepFromWhereItStands) {
  auto& u = Unit("U", false, {0, 0, 10});
  Frames(1);
  Vector3 first = u.targetPoint();
  // Half a unit beside the point still counts as arrived, and the next step is measured from here:
  // z 15 leads to 20.
  u.transform().SetPosition(first + Vector3{0.5f, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(u.targetPoint().z, first.z + 5);
}

TEST_F(Units, AeroplanesPickPointsAtTheirHeightWithinRangeThreeByDefault) {
  // Narrower than the plane's own 3, so any point beyond 1 shows that the zone's band was not
  // used.
  front->bridgeRange = 1;
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    auto& plane = Unit<AirPlane>("Plane", false, {0, 6, 0});
    // Set before the first frame, as the first point is chosen then.
    plane.height = 6;
    Frames(1);
    EXPECT_EQ(plane.targetPoint().y, 6);
    EXPECT_FLOAT_EQ(plane.targetPoint().z, 5);
    widest = std::max(widest, std::abs(plane.targetPoint().x));
    world.Destroy(plane.gameObject());
  }
  EXPECT_LE(widest, 3);
  EXPECT_GT(widest, front->bridgeRange) << "the band is the plane's own range, not the zone's";
}

TEST_F(Units, TheNearestTargetIsTakenAndOfTwoAtOneDistanceTheEarlier) {
  auto& u = Unit("U", false, {0, 0, 0});
  // Farther away but added first, so distance has to beat the order of adding; that order only
  // settles the tie between A and B.
  auto& far = Combatant("Far", true, {0, 0, 6});
  auto& a = Combatant("A", true, {3, 0, 0});
  auto& b = Combatant("B", true, {-3, 0, 0});
  Frames(1);
  std::vector<Target*> announced;
  u.changeTarget.AddListener([&](Target* t) { announced.push_back(t); });
  u.AddTarget(&far);
  u.AddTarget(&a);
  u.AddTarget(&b);
  Seconds(0.6f);
  ASSERT_TRUE(u.haveTarget);
  EXPECT_EQ(u.unitTarget.get(), &a);
  // Just one announcement: the unit goes straight to A without first taking Far.
  EXPECT_EQ(announced, std::vector<Target*>{&a});
}

TEST_F(Units, WithNothingInRangeTheUnitKeepsSearchingEveryHalfSecond) {
  auto& u = Unit("U", false, {0, 0, 0});
  auto& e = Combatant("E", true, {0, 0, 2});
  // E stands two units away but was never added, so four searches find nothing.
  Seconds(2);
  EXPECT_FALSE(u.haveTarget);
  u.AddTarget(&e);
  // One search period plus a frame.
  Seconds(0.52f);
  EXPECT_TRUE(u.haveTarget) << "found by the next search";
}

TEST_F(Units, AMiniBossNeverAttacksTowersButTakesUnits) {
  auto& boss = Unit("Boss", true, {0, 0, 0});
  boss.miniBoss = true;
  // Left at the origin, right where the boss stands, so it is nearer than the soldier at 8.
  auto& towerGo = world.CreateGameObject("Tower");
  auto& tower = towerGo.AddComponent<Tower>();
  tower.isEnemy = false;
  Frames(1);
  boss.AddTarget(&tower);
  Seconds(2);
  EXPECT_FALSE(boss.haveTarget);
  auto& soldier = Combatant("Soldier", false, {0, 0, 8});
  Frames(1);
  boss.AddTarget(&soldier);
  Seconds(0.6f);
  EXPECT_EQ(boss.unitTarget.get(), &soldier) << "the nearer tower is skipped";
}

TEST_F(Units, AnEngagedUnitStandsAndResumesWhenItsTargetDies) {
  auto& u = Unit("U", false, {0, 0, 0});
  auto& e = Combatant("E", true, {0, 0, 2}, 1);
  Frames(1);
  u.AddTarget(&e);
  Seconds(0.6f);
  ASSERT_TRUE(u.haveTarget);
  e.TakeDamageIn(nullptr, 5);
  // One frame is enough to let go of the target and take it off the list.
  Frames(1);
  EXPECT_FALSE(u.haveTarget);
  EXPECT_FALSE(u.unitTarget);
  EXPECT_TRUE(u.targets.empty());
}

TEST_F(Units, ATargetDestroyedWithoutADeathNoticeIsDroppedAndTheMarchGoesOn) {
  auto& u = Unit("U", false, {0, 0, 0});
  auto& e = Combatant("E", true, {0, 0, 2});
  Frames(1);
  u.AddTarget(&e);
  Seconds(0.6f);
  ASSERT_TRUE(u.haveTarget);
  int nones = 0;
  // Counts only the notices that there is no target; exactly one must come, not one per frame.
  u.changeTarget.AddListener([&](Target* t) { nones += t == nullptr; });
  // Skips TakeDamageIn, so no death event tells the unit that its target is gone.
  world.Destroy(e.gameObject());
  Frames(2);
  EXPECT_FALSE(u.haveTarget);
  EXPECT_EQ(nones, 1);
}

TEST_F(Units, AKilledUnitGoesOneSecondLaterAndIgnoresLaterDamage) {
  auto& u = Unit("U", true, {0, 0, 0}, 5);
  Frames(1);
  int deaths = 0;
  u.dieEvent.AddListener([&](Target*) { ++deaths; });
  u.TakeDamageIn(nullptr, 5);
  EXPECT_TRUE(u.isDie);
  // A second blow to a dying unit must neither take the health below 0 nor cause a second death
  // event.
  u.TakeDamageIn(nullptr, 5);
  EXPECT_EQ(u.Health, 0);
  engine::Ref<UnitController> ref(u);
  Seconds(0.9f);
  EXPECT_TRUE(ref);
  EXPECT_EQ(deaths, 0);
  // Reaches 1.1 s in all, past the one-second delay.
  Seconds(0.2f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(deaths, 1);
}

TEST_F(Units, GoldFallsFromHostileUnitsOnlyOnDeathAfterOneSecondOrAtOnceWhenCleared) {
  auto& killed = Unit("Killed", true, {0, 0, 0}, 1);
  Dropper(killed, 3);
  auto& cleared = Unit("Cleared", true, {4, 0, 0}, 1);
  Dropper(cleared, 2);
  auto& friendly = Unit("Friendly", false, {-4, 0, 0}, 1);
  Dropper(friendly, 4);
  Frames(1);
  killed.TakeDamageIn(nullptr, 1);
  friendly.TakeDamageIn(nullptr, 1);
  // Halfway through the dying second, so the killed unit has dropped nothing yet.
  Seconds(0.5f);
  EXPECT_EQ(Live<GoldDigger::GoldIngot>().size(), 0u);
  GameManager::destroyAllCrips().Invoke();
  Frames(1);
  // 3 from the dying unit and 2 from the untouched one; the friendly unit's 4 are missing.
  EXPECT_EQ(Live<GoldDigger::GoldIngot>().size(), 5u)
      << "both hostile units drop at once, the one still dying included; the friendly never";
  EXPECT_EQ(Live<UnitController>().size(), 0u) << "clearing removes the dying units too";
}

TEST_F(Units, AKilledHostileUnitDropsItsIngotsAboveWhereItFell) {
  auto& u = Unit("U", true, {2, 0, 3}, 1);
  Dropper(u, 3);
  Frames(1);
  u.TakeDamageIn(nullptr, 1);
  Seconds(1.1f);
  auto ingots = Live<GoldDigger::GoldIngot>();
  ASSERT_EQ(ingots.size(), 3u);
  // The tolerance leaves room for some spread around the place of death.
  EXPECT_NEAR(ingots[0]->transform().position().z, 3, 0.5f);
}

TEST_F(Units, InitRecoloursEveryMaterialSlotToTheSide) {
  auto& u = Unit("U", false, {0, 0, 0});
  auto& mesh = u.gameObject().AddComponent<engine::MeshRenderer>();
  // Three empty slots: Init has to fill each one and keep their number.
  mesh.SetSharedMaterials({nullptr, nullptr, nullptr});
  u.renderers = {&mesh};
  u.Init(true, nullptr);
  ASSERT_EQ(mesh.sharedMaterials().size(), 3u);
  for (auto& m : mesh.sharedMaterials()) EXPECT_EQ(m, gm->enemyMat);
  EXPECT_TRUE(u.isEnemy);
}

}  // namespace
}  // namespace armytest
