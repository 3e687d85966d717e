// Stored values the game never writes (edited by hand, or from another build): negative
// money and gems read as 0, negative levels and counts as their defaults, counters near the
// top of the int range neither wrap in memory nor on screen, and the restart penalty never
// raises money.
#include <gtest/gtest.h>

#include <limits>

#include "hero/HeroWorld.h"
#include "platform/ui/Text.h"

using engine::PlayerPrefs;
using herotest::HeroWorld;

namespace {
constexpr int kTop = std::numeric_limits<int>::max();
}  // namespace

TEST_F(HeroWorld, NegativeStoredAmountsAndLevelsReadAsTheirDefaults) {
  PlayerPrefs::SetInt("Moneys", -1000);
  PlayerPrefs::SetInt("Gems", -5);
  PlayerPrefs::SetInt("HP", -4);
  PlayerPrefs::SetInt("Damage", -2);
  Build();
  Frames(2);
  EXPECT_EQ(money->Money, 0);
  EXPECT_EQ(money->moneyText->text, "0");
  EXPECT_EQ(gems->Gems, 0);
  EXPECT_EQ(upgrades->currentLevelHp, 0);
  EXPECT_EQ(upgrades->currentLevelDamage, 0);
  upgrades->Show();
  EXPECT_EQ(upgrades->hpLevelText->text, "LEVEL 1");
  EXPECT_EQ(upgrades->damageLevelText->text, "LEVEL 1");
  EXPECT_EQ(PlayerPrefs::GetInt("Moneys"), 0) << "the load stores what it read";
}

TEST_F(HeroWorld, AmountsAndLevelsAtTheTopOfTheRangeDoNotWrap) {
  PlayerPrefs::SetInt("Moneys", kTop - 50);
  PlayerPrefs::SetInt("HP", kTop);
  Build();
  Frames(2);
  money->AddMoney(100);
  EXPECT_EQ(money->Money, kTop);
  EXPECT_EQ(money->moneyText->text, std::to_string(kTop));
  upgrades->Show();
  EXPECT_EQ(upgrades->hpLevelText->text, "LEVEL 2147483648");
}

TEST_F(HeroWorld, TheRestartPenaltyNeverRaisesMoney) {
  Build();
  Frames(2);
  money->AddMoney(90);
  hero->ResetPlayer();
  EXPECT_EQ(money->Money, 60) << "a third is paid";
  money->AddMoney(-360);  // a caller that paid without checking
  ASSERT_EQ(money->Money, -300);
  hero->ResetPlayer();
  EXPECT_EQ(money->Money, -300);
}

TEST_F(HeroWorld, TheZoneCounterShowsStoredCountsWithoutWrapping) {
  struct Case {
    int stored;
    const char* shown;
  };
  for (const Case& c : {Case{kTop, "Level 2147483648"}, Case{-3, "Level 1"}}) {
    PlayerPrefs::SetInt("LevelsFinished", c.stored);
    auto& manager = world.CreateGameObject("Chain").AddComponent<GameManager>();
    manager.levelCounter = &world.CreateGameObject("Counter").AddComponent<engine::Text>();
    Frames(1);
    EXPECT_EQ(manager.levelCounter->text, c.shown) << c.stored;
    EXPECT_GE(manager.levelsFinished, 0);
  }
}
