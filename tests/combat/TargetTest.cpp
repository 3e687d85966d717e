// The combatant base: health, death, the friendly registry and the target list.
#include "combat/Arena.h"

using combattest::Arena;
using engine::Vector3;

namespace {
bool Registered(Target& t) {
  for (auto& r : Target::friendlyPoses())
    if (r.get() == &t.transform()) return true;
  return false;
}
}  // namespace

TEST_F(Arena, GroupBonusRaisesMaximumHealthAtStart) {
  auto& unit = Combatant("unit", false, {}, 10);
  auto& bonuses = unit.gameObject().AddComponent<Bonuses::SpawnerBonuses>();
  bonuses.healthUp = 5;
  bonuses.HealthUpUI();
  unit.Bonuses = &bonuses;
  Frames(1);
  // The group bonus adds 5 to the maximum of 10, and current health is filled to the new maximum
  // rather than left at 10.
  EXPECT_EQ(unit.maxHp, 15);
  EXPECT_EQ(unit.Health, 15);
}

TEST_F(Arena, AHitPastZeroReportsTheNegativeHealthThenDies) {
  auto& unit = Combatant("unit", true, {}, 10);
  Frames(1);
  std::vector<std::string> log;
  unit.changeHealth.AddListener([&](int h, int m) {
    log.push_back("health " + std::to_string(h) + "/" + std::to_string(m));
  });
  unit.dieEvent.AddListener([&](Target*) { log.push_back("died"); });
  // This reference turns false once the unit is destroyed, so it can be tested after the frame in
  // which `unit` itself stops being usable.
  engine::Ref<Target> ref = &unit;
  unit.TakeDamageIn(nullptr, 20);
  // Health is not clamped: 10 - 20 is reported as -10, and listeners hear of it before they hear
  // of the death.
  EXPECT_EQ(log, (std::vector<std::string>{"health -10/10", "died"}));
  unit.TakeDamageIn(nullptr,
                    1);  // dead: a negative health still counts as alive, but it is destroyed
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(Arena, HitsAtExactlyZeroHealthOrWhileDyingAreIgnored) {
  auto& unit = Combatant("unit", true, {}, 10);
  Frames(1);
  int changes = 0;
  unit.changeHealth.AddListener([&](int, int) { ++changes; });
  // The two guards are tried apart: first zero health with the dying flag clear, then health of 5
  // with the flag set. Neither hit may reach the listener.
  unit.Health = 0;
  unit.TakeDamageIn(nullptr, 3);
  unit.Health = 5;
  unit.isDie = true;
  unit.TakeDamageIn(nullptr, 3);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(unit.Health, 5);
}

TEST_F(Arena, OnlyCombatantsFriendlyAtTheirStartAreRegistered) {
  auto& friendUnit = Combatant("friend", false, {});
  auto& foe = Combatant("foe", true, {});
  Frames(1);
  EXPECT_TRUE(Registered(friendUnit));
  EXPECT_FALSE(Registered(foe));
  foe.isEnemy = false;  // turning friendly later does not register it
  Frames(1);
  EXPECT_FALSE(Registered(foe));
  // The registry is static, so the test compares its size before and after instead of expecting a
  // fixed number.
  size_t before = Target::friendlyPoses().size();
  world.Destroy(friendUnit.gameObject());
  Frames(1);
  EXPECT_EQ(Target::friendlyPoses().size(), before - 1);
}

TEST_F(Arena, TargetsMayHoldDuplicatesAndEachRemovalTakesOne) {
  auto& me = Combatant("me", false, {});
  auto& foe = Combatant("foe", true, {0, 0, 5});
  Frames(1);
  me.AddTarget(&foe);
  me.AddTarget(&foe);
  ASSERT_EQ(me.targets.size(), 2u);
  me.RemoveTarget(&foe);
  EXPECT_EQ(me.targets.size(), 1u);
  foe.Die();  // both death subscriptions remove one entry each; the second finds nothing
  EXPECT_TRUE(me.targets.empty());
}

TEST_F(Arena, TheNearestTargetWinsAndTheEarlierOneWinsATie) {
  auto& me = Combatant("me", false, {});
  auto& far = Combatant("far", true, {0, 0, 9});
  auto& tieA = Combatant("tieA", true, {3, 0, 0});
  auto& tieB = Combatant("tieB", true, {-3, 0, 0});
  Frames(1);
  me.AddTarget(&far);
  // Both ties stand 3 units away. tieB is created after tieA but added before it, so its win shows
  // that the order of the list decides, not the order of creation. The far one, first in the list
  // at 9 units, must still lose.
  me.AddTarget(&tieB);
  me.AddTarget(&tieA);
  EXPECT_EQ(me.NearestTarget(), &tieB);
  me.targets.clear();
  EXPECT_EQ(me.NearestTarget(), nullptr);
}
