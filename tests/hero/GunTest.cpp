// Hero weapon tiers: which gun a damage level holds, what an upgrade to a new tier changes,
// and the gun-driven fire.
#include <gtest/gtest.h>

#include "flow/BulletController.h"
#include "flow/PlayerShooting.h"
#include "flow/UpgradeReward.h"
#include "hero/HeroWorld.h"

using herotest::HeroWorld;

namespace {
class Guns : public HeroWorld {
 protected:
  /// Adds a shooter to the hero with one gun per entry of `unlocks` (damage 10 * (i + 1),
  /// cool-down 0.5 / (i + 1), range 4 + 2 i), each with a muzzle child, and a sensor box.
  PlayerShooting& Arm(const std::vector<int>& unlocks) {
    auto& go = hero->gameObject();
    shooting = &go.AddComponent<PlayerShooting>();
    shooting->main = hero;
    checker = &Child(go, "Checker");
    checker->transform().SetLocalScale({2, 3, 1});
    shooting->checkerBox = &checker->transform();
    for (size_t i = 0; i < unlocks.size(); ++i) {
      auto& model = Child(go, "Gun" + std::to_string(i));
      auto& muzzle = Child(model, "Muzzle");
      muzzle.transform().SetLocalPosition({0, 1, static_cast<float>(i)});
      float tier = static_cast<float>(i + 1);
      shooting->guns.push_back({&model, unlocks[i], static_cast<int>(10 * tier), 0.5f / tier,
                                4 + 2 * static_cast<float>(i)});
    }
    return *shooting;
  }

  BulletController& BulletTemplate() {
    auto& tpl = world.CreateTemplate("Bullet");
    return tpl.AddComponent<BulletController>();
  }

  int ShownGuns() const {
    int n = 0;
    for (const Gun& g : shooting->guns) n += g.gun->activeSelf() ? 1 : 0;
    return n;
  }

  int Bullets() {
    int n = 0;
    for (engine::Transform* t : world.roots())
      if (t->gameObject().GetComponent<BulletController>() && !t->gameObject().isTemplate()) ++n;
    return n;
  }

  PlayerShooting* shooting = nullptr;
  engine::GameObject* checker = nullptr;
};

struct TierCase {
  std::vector<int> unlocks;
  int level;
  int held;  // index in the list
};
class Tier : public Guns, public ::testing::WithParamInterface<TierCase> {};
}  // namespace

TEST_P(Tier, TheLastGunWhoseUnlockIsReachedIsHeld) {
  engine::PlayerPrefs::SetInt("Damage", GetParam().level);
  Build();
  Arm(GetParam().unlocks);
  Frames(1);
  const Gun& expected = shooting->guns[static_cast<size_t>(GetParam().held)];
  EXPECT_EQ(shooting->curGun.gun.get(), expected.gun.get());
  EXPECT_EQ(ShownGuns(), 1);
  EXPECT_TRUE(expected.gun->activeSelf());
  EXPECT_FLOAT_EQ(checker->transform().localScale().z, expected.range);
  EXPECT_FLOAT_EQ(checker->transform().localScale().x, 2) << "only the depth changes";
  EXPECT_EQ(shooting->shootPoint.get(), &expected.gun->transform().GetChild(0));
}

INSTANTIATE_TEST_SUITE_P(Guns, Tier,
                         ::testing::Values(TierCase{{0, 3, 6}, 0, 0}, TierCase{{0, 3, 6}, 2, 0},
                                           TierCase{{0, 3, 6}, 3, 1}, TierCase{{0, 3, 6}, 5, 1},
                                           TierCase{{0, 3, 6}, 6, 2}, TierCase{{0, 3, 6}, 9, 2},
                                           TierCase{{0, 2, 2}, 2, 2},  // a tie: the later one
                                           TierCase{{0, 2, 2}, 1, 0}));

TEST_F(Guns, AnUpgradeToANewTierSwapsTheModelTheBoxAndTheNextBullet) {
  engine::PlayerPrefs::SetInt("Damage", 1);  // one step below the second tier
  Build();
  Arm({0, 2});
  shooting->bulletPref = &BulletTemplate();
  auto& enemyGo = world.CreateGameObject("Enemy");
  enemyGo.transform().SetPosition({0, 0, 20});
  auto& enemy = enemyGo.AddComponent<Target>();
  enemy.isEnemy = true;
  enemy.maxHp = 1000;
  Frames(2);
  gems->AddGems(100);
  upgrades->UpgradeDamage(true);
  EXPECT_EQ(upgrades->currentLevelDamage, 2);
  EXPECT_FALSE(shooting->guns[0].gun->activeSelf());
  EXPECT_TRUE(shooting->guns[1].gun->activeSelf());
  EXPECT_FLOAT_EQ(checker->transform().localScale().z, 6);
  hero->AddTarget(&enemy);
  Seconds(0.6f);  // the search engages it within half a second
  ASSERT_TRUE(shooting->isShooting);
  BulletController* bullet = nullptr;
  for (engine::Transform* t : world.roots())
    if (auto* b = t->gameObject().GetComponent<BulletController>();
        b && !t->gameObject().isTemplate())
      bullet = b;
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->damage, 20);
  EXPECT_EQ(shooting->timeReload > 0, true);
  EXPECT_LE(shooting->timeReload, 0.25f) << "the second gun's cool-down";
}

TEST_F(Guns, TheHeroKeepsFiringAtItsCoolDownWhileATargetIsEngaged) {
  Build();
  Arm({0});
  shooting->bulletPref = &BulletTemplate();
  auto& enemyGo = world.CreateGameObject("Enemy");
  enemyGo.transform().SetPosition({0, 0, 50});  // far: bullets are still in flight
  auto& enemy = enemyGo.AddComponent<Target>();
  enemy.isEnemy = true;
  enemy.maxHp = 1000;
  Frames(1);
  hero->AddTarget(&enemy);
  Seconds(0.6f);  // the search engages it within half a second and fires at once
  ASSERT_TRUE(shooting->isShooting);
  ASSERT_EQ(Bullets(), 1);
  hero->isDie = true;  // the base's test of the owner's death is not made for the hero
  Seconds(1.1f);
  int bullets = Bullets();
  EXPECT_EQ(bullets, 3) << "one more every half second";
}

TEST_F(Guns, AWatchedDamageVideoRaisesTheLevelForFreeAndSwitchesTheGun) {
  Build();
  Arm({0, 1});
  Frames(2);
  std::vector<std::string> asked;
  bool watched = false;
  UpgradeReward::handler = [&](const std::string& placement, UpgradeReward::Success success) {
    asked.push_back(placement);
    if (watched) success();
  };
  upgrades->UpgradeDamageReward();  // closed before the reward: nothing granted
  EXPECT_EQ(upgrades->currentLevelDamage, 0);
  watched = true;
  upgrades->UpgradeDamageReward();
  upgrades->UpgradeHpReward();
  UpgradeReward::handler = nullptr;
  EXPECT_EQ(asked, (std::vector<std::string>{"upgradeDamage", "upgradeDamage", "upgradeHp"}));
  EXPECT_EQ(upgrades->currentLevelDamage, 1);
  EXPECT_EQ(upgrades->currentLevelHp, 1);
  EXPECT_EQ(gems->Gems, 0);
  EXPECT_TRUE(shooting->guns[1].gun->activeSelf());
  EXPECT_FALSE(shooting->guns[0].gun->activeSelf());
}
