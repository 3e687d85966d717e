// The fail window's two ways back: revive by rewarded video where the hero fell, and restart
// with the money penalty.
#include "hero/HeroWorld.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "services/AM_Analytics.h"
#include "services/RewardController.h"

namespace menutest {
namespace {

class FailWindow : public herotest::HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    Utility::RewardController::Reset();
  }
  /// The hero world with an ads manager; the hero has fallen at (3, 0, 7) with 90 money.
  void Fall(const char* adsMode) {
    ASSERT_FALSE(engine::sdk::Ads::Of(world).SetMode(adsMode));
    Build();
    auto& adsGo = world.CreateGameObject("Ads");
    auto& manager = adsGo.AddComponent<AM_Analytics>();
    manager.interUnitId = "inter";
    manager.adRewardID = "reward";
    menu->inGameWindow = &Child(menu->gameObject(), "InGame");
    Frames(5);  // adverts loaded, wallets read
    money->AddMoney(90);
    hero->transform().SetPosition({3, 0, 7});
    hero->Health = 1;
    menu->ShowFail();  // as the hero's death does
    ASSERT_TRUE(menu->failWindow->activeSelf());
    ASSERT_EQ(engine::Time::timeScale(), 0);
    ASSERT_FALSE(JoyStick::Enabled);
  }
  void ExpectPlaying() {
    EXPECT_FALSE(menu->failWindow->activeSelf());
    EXPECT_TRUE(menu->inGameWindow->activeSelf());
    EXPECT_TRUE(JoyStick::Enabled);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(GameManager::GameState, GameState::Game);
    EXPECT_EQ(hero->Health, hero->maxHp);
  }
};

TEST_F(FailWindow, ReviveByVideoKeepsTheHeroWhereItFell) {
  Fall("fill");
  menu->ReviveForReward();
  EXPECT_TRUE(menu->failWindow->activeSelf()) << "only once the video has paid";
  Seconds(5.5f);  // the advert runs on unscaled time while the game stands still
  ExpectPlaying();
  herotest::ExpectNear(hero->transform().position(), {3, 0, 7});
  EXPECT_EQ(money->Money, 90);
  EXPECT_EQ(Utility::RewardController::AwardPlacement(), "revive");
}

TEST_F(FailWindow, WithoutAnAdvertReviveLeavesTheWindowAndRestartStillWorks) {
  Fall("none");
  menu->ReviveForReward();
  Seconds(6);
  EXPECT_TRUE(menu->failWindow->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  menu->RestartUI();
  ExpectPlaying();
  EXPECT_EQ(money->Money, 60) << "a third of the money is the price of a restart";
}

TEST_F(FailWindow, InterstitialStandInRevivesAtOnce) {
  Fall("interstitial-only");
  menu->ReviveForReward();
  ExpectPlaying();
}

}  // namespace
}  // namespace menutest
