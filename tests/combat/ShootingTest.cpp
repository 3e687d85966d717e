// Shooters and homing bullets.
#include "combat/Arena.h"
#include "platform/render/Renderer.h"

using combattest::Arena;

TEST(ShootController, DoubleBulletPairsDealThreeQuartersRoundedHalfToEven) {
  struct Case {
    int damage, each;
  };
  // Three quarters of 2, 6 and 10 are 1.5, 4.5 and 7.5, all ties, and each goes to its even
  // neighbour: 2, 4 and 8. Rounding half up would give 5 for the 6. The last two, 2.25 and 0.75,
  // are no ties and check ordinary rounding.
  for (Case c : {Case{2, 2}, Case{6, 4}, Case{10, 8}, Case{3, 2}, Case{1, 1}}) {
    EXPECT_EQ(ShootController::PairDamage(c.damage), c.each) << "damage " << c.damage;
  }
}

TEST_F(Arena, ABulletHomesInDealsItsDamageOnArrivalAndVanishes) {
  auto& shooter = Combatant("shooter", false, {});
  auto& foe = Combatant("foe", true, {0, 0, 4}, 10);
  auto& gun = Gun(shooter, BulletTemplate(), 1, 3);
  Frames(1);
  shooter.changeTarget.Invoke(&foe);
  Frames(1);
  ASSERT_EQ(Bullets(), 1);
  EXPECT_EQ(Played("ShootEnemy"), 1);
  auto* bullet = world.Find("Bullet")->GetComponent<BulletController>();
  EXPECT_EQ(bullet->render->sharedMaterial(), GameManager::Instance->friendlyMat);
  EXPECT_EQ(bullet->line->colorGradient.Evaluate(0.5f), engine::Color::blue());
  // The flight takes about 0.21 s, so 0.3 s covers it while the 1 s reload still runs. One hit of
  // 3 leaves 10 - 3 = 7.
  Seconds(0.3f);  // 4.1 units at 20 units/s
  EXPECT_EQ(foe.Health, 7);
  EXPECT_EQ(Bullets(), 0);
  // Only the sign of the remaining reload matters here, so the ternary turns it into 1 or 0.
  EXPECT_FLOAT_EQ(gun.timeReload > 0 ? 1.0f : 0.0f, 1.0f);
}

TEST_F(Arena, WhenTheTargetDiesEveryBulletFlyingAtItVanishesWithoutDamage) {
  auto& a = Combatant("a", false, {0, 0, 0});
  auto& b = Combatant("b", false, {2, 0, 0});
  // At 20 units/s a flight of 30 units takes about 1.5 s, so both bullets are still in the air
  // when the foe dies.
  auto& foe = Combatant("foe", true, {0, 0, 30}, 10);
  auto& bullet = BulletTemplate();
  Gun(a, bullet);
  Gun(b, bullet);
  Frames(1);
  a.changeTarget.Invoke(&foe);
  b.changeTarget.Invoke(&foe);
  Frames(2);
  ASSERT_EQ(Bullets(), 2);
  int hits = 0;
  foe.changeHealth.AddListener([&](int, int) { ++hits; });
  foe.Die();
  Frames(1);
  EXPECT_EQ(Bullets(), 0);
  EXPECT_EQ(hits, 0);
}

TEST_F(Arena, FireRateBonusIsReadOnceAtTheShootersStart) {
  auto& unit = Combatant("unit", false, {});
  auto& bonuses = unit.gameObject().AddComponent<Bonuses::SpawnerBonuses>();
  bonuses.fireRateUp = 0.2f;
  bonuses.damageUp = 1;
  bonuses.FireRateUpUI();
  bonuses.DamgeUpUI();
  unit.Bonuses = &bonuses;
  auto& gun = Gun(unit, BulletTemplate(), 1.0f, 2);
  Frames(1);
  // The bonus of 0.2 cuts the cool-down of 1 s to 0.8 s, and the damage bonus makes 2 into 3. Both
  // were in place before the first frame, when the gun reads them.
  EXPECT_FLOAT_EQ(gun.coolDown, 0.8f);
  EXPECT_EQ(gun.damage, 3);
  bonuses.FireRateUpUI();
  Frames(1);
  EXPECT_FLOAT_EQ(gun.coolDown, 0.8f);
}

TEST_F(Arena, DoubleBulletFiresAPairATenthOfASecondApart) {
  auto& unit = Combatant("unit", false, {});
  // Forty units are 2 s of flight and the test lasts about 1.2 s, so no bullet lands and the
  // counts below hold every shot fired.
  auto& foe = Combatant("foe", true, {0, 0, 40}, 50);
  auto& bonuses = unit.gameObject().AddComponent<Bonuses::SpawnerBonuses>();
  unit.Bonuses = &bonuses;
  Gun(unit, BulletTemplate(), 1.0f, 6);
  Frames(1);
  unit.changeTarget.Invoke(&foe);
  Frames(1);
  EXPECT_EQ(Bullets(), 1) << "no double bullet yet";
  bonuses.DoubleUpUI();  // reaches shooters already on the field from their next shot
  // The wait has to end between 1.0 s, when the pair's first bullet leaves, and 1.1 s, when its
  // second follows.
  Seconds(1.06f);
  EXPECT_EQ(Bullets(), 2) << "the reload of 1 s has passed: the first of a pair";
  Seconds(0.1f);
  EXPECT_EQ(Bullets(), 3) << "its second 0.1 s later";
  std::vector<int> damages;
  for (engine::Transform* t : world.roots())
    if (auto* b = t->gameObject().GetComponent<BulletController>()) damages.push_back(b->damage);
  // The shot fired before the bonus keeps the full 6. Each of the pair deals 4, from 4.5 rounded
  // to even.
  EXPECT_EQ(damages, (std::vector<int>{6, 4, 4}));
}

TEST_F(Arena, LosingTheTargetResetsTheReload) {
  auto& shooter = Combatant("shooter", false, {});
  auto& first = Combatant("first", true, {0, 0, 30}, 50);
  auto& second = Combatant("second", true, {0, 0, 30}, 50);
  // With a cool-down of 2 s, the 0.1 s spent without a target could not reload the gun. Only the
  // reset explains a second bullet.
  auto& gun = Gun(shooter, BulletTemplate(), 2.0f);
  Frames(1);
  shooter.changeTarget.Invoke(&first);
  Frames(1);
  EXPECT_EQ(Bullets(), 1);
  shooter.changeTarget.Invoke(nullptr);
  EXPECT_EQ(gun.timeReload, 0);
  Seconds(0.1f);
  shooter.changeTarget.Invoke(&second);
  Frames(1);
  EXPECT_EQ(Bullets(), 2) << "the new target is shot at once";
}

TEST_F(Arena, ADyingShooterStopsAtOnce) {
  auto& shooter = Combatant("shooter", false, {});
  auto& foe = Combatant("foe", true, {0, 0, 30}, 50);
  Gun(shooter, BulletTemplate(), 0.1f);
  Frames(1);
  shooter.changeTarget.Invoke(&foe);
  Frames(1);
  // Setting the flag without calling Die() shows that the flag alone stops the gun, which would
  // otherwise fire about five more times in the half second.
  shooter.isDie = true;
  int before = Bullets();
  Seconds(0.5f);
  EXPECT_EQ(Bullets(), before);
}

TEST_F(Arena, ShotSoundsHaveTheirOwnCoolDownsThatStopWhilePaused) {
  auto& sm = *SoundManager::Instance;
  sm.Shoot(1);
  sm.Shoot(1);
  sm.ShootEnemy(1.2f);
  EXPECT_EQ(Played("Shoot"), 1);
  EXPECT_EQ(Played("ShootEnemy"), 1) << "the hero's cool-down does not hold the others back";
  Seconds(0.2f);
  engine::Time::SetTimeScale(0);
  Seconds(2);
  sm.Shoot(1);
  EXPECT_EQ(Played("Shoot"), 1) << "paused: 0.3 s of cool-down are left";
  engine::Time::SetTimeScale(1);
  // Just over the 0.3 s left, so the sound is free again only if the pause neither used up nor
  // restarted the cool-down.
  Seconds(0.32f);
  sm.Shoot(1);
  EXPECT_EQ(Played("Shoot"), 2);
  sm.OpenChes(false);
  sm.OpenChes(true);
  EXPECT_EQ(Played("Chest"), 1);
  EXPECT_EQ(Played("ChestGold"), 1);
}
