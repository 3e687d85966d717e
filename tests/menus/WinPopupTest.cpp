// The win popup: 15 gems on opening, the sweeping multiplier and its bands, the rewarded
// payout with the chest, the continue button and the rate-us prompt after the first win.
#include <gtest/gtest.h>

#include "cosmetics/SkinWorld.h"
#include "economy/GemsUI.h"
#include "flow/GameManager.h"
#include "flow/WinPopup.h"
#include "platform/animation/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/AM_Analytics.h"
#include "services/RateUsUI.h"
#include "services/RewardController.h"

namespace menutest {
namespace {

// Each band includes its lower end: 14.9 still gives 2 and 15 gives 3. The factor climbs to 5
// between 45 and 55 and falls again to 2 from 85 on. The two halves are not mirror images, since 4
// begins at 32 but ends at 69.
TEST(WinPopupBands, KoefOfEachBand) {
  const std::vector<std::pair<float, int>> cases = {
      {0, 2},  {14.9f, 2}, {15, 3}, {31.9f, 3}, {32, 4}, {44.9f, 4}, {45, 5}, {50, 5},
      {55, 4}, {68.9f, 4}, {69, 3}, {84.9f, 3}, {85, 2}, {99.5f, 2}, {100, 2}};
  for (auto [v, koef] : cases) EXPECT_EQ(WinPopup::KoefAt(v), koef) << "v = " << v;
}

/// The hero's look (from the skin tests), wallets, an ads manager and the popup.
class WinPopupWorld : public cosmeticstest::SkinWorld {
 protected:
  void SetUp() override {
    SkinWorld::SetUp();
    // The reward state is static and would carry over from the test before.
    Utility::RewardController::Reset();
  }
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    return world.CreateGameObject(name, &parent.transform());
  }
  void BuildAll(const char* adsMode = "fill") {
    // The mode is chosen before the ads manager exists, so the adverts made ready in the frames
    // below already follow it.
    ASSERT_FALSE(engine::sdk::Ads::Of(world).SetMode(adsMode));
    Build();
    auto& managers = world.CreateGameObject("Managers");
    gems = &managers.AddComponent<GemsUI>();
    game = &managers.AddComponent<GameManager>();
    game->SetEnabled(false);  // only its count of finished levels is wanted
    auto& ads = managers.AddComponent<AM_Analytics>();
    ads.interUnitId = "inter";
    ads.adRewardID = "reward";
    auto& rate = world.CreateGameObject("RateUs");
    rateUs = &rate.AddComponent<RateUsUI>();
    rateUs->window = &Child(rate, "Window");
    // Starts hidden, so a test that finds it open knows that the popup opened it.
    rateUs->window->SetActive(false);
    BuildPopup();
    Frames(5);  // wallets loaded, adverts ready
  }
  void BuildPopup() {
    auto& root = world.CreateGameObject("WinPopup");
    root.SetActive(false);  // fields first; the popup switches itself off when created
    popup = &root.AddComponent<WinPopup>();
    popup->_slider = &Child(root, "Bar").AddComponent<engine::Slider>();
    popup->_slider->SetMaxValue(100);
    popup->_rewardedAdButton = &Child(root, "Rewarded").AddComponent<engine::Button>();
    popup->_closeButton = &Child(root, "Continue").AddComponent<engine::Button>();
    popup->_rewardedAdButtonText = &Child(root, "RewardedText").AddComponent<engine::Text>();
    popup->_gemsCount = &Child(root, "Gems").AddComponent<engine::Text>();
    popup->goldChesAnim = &Child(root, "Chest").AddComponent<engine::Animator>();
    popup->hatsGold = &Child(root, "HatsGold").transform();
    popup->goldMat = &Child(root, "GoldMat").AddComponent<engine::MeshRenderer>();
    root.SetActive(true);
  }
  /// Opens the popup with the marker put at `v`.
  void Open(float v) {
    WinPopup::Show();
    // Set after Show, so `v` is where the marker stands when the next frame or call comes.
    popup->_slider->SetValue(v);
  }
  // Looks at the object's own switch and not at its parents', so a button can count as shown while
  // the popup around it is hidden.
  bool Shown(const engine::Component* c) const { return c->gameObject().activeSelf(); }

  // The world owns these objects; the pointers are null until BuildAll has run.
  GemsUI* gems = nullptr;
  GameManager* game = nullptr;
  RateUsUI* rateUs = nullptr;
  WinPopup* popup = nullptr;
};

TEST_F(WinPopupWorld, CreationHidesThePopupWithoutPaying) {
  BuildAll();
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(gems->Gems, 0);
}

TEST_F(WinPopupWorld, OpeningPaysFifteenAndShowsContinueAfterTwoSeconds) {
  BuildAll();
  WinPopup::Show();
  // No frame has run since Show, so the gems must be paid within the call itself.
  EXPECT_EQ(gems->Gems, 15);
  EXPECT_EQ(popup->_gemsCount->text, "+15");
  EXPECT_TRUE(Shown(popup->_rewardedAdButton.get()));
  EXPECT_FALSE(Shown(popup->_closeButton.get()));
  // 1.9 s and then 0.2 s more stop just before and just after the two-second wait.
  Seconds(1.9f);
  EXPECT_FALSE(Shown(popup->_closeButton.get()));
  Seconds(0.2f);
  EXPECT_TRUE(Shown(popup->_closeButton.get()));
  EXPECT_EQ(gems->Gems, 15) << "no video, nothing more";
}

TEST_F(WinPopupWorld, MarkerTurnsAtTheEndOfTheBar) {
  BuildAll();
  Open(40);
  popup->_toRight = false;
  // 39 units in 0.3 s make 130 units a second, which takes the marker from 40 to 1.
  Seconds(0.3f);  // 39 of 40 units down
  EXPECT_FALSE(popup->_toRight);
  EXPECT_NEAR(popup->_slider->value(), 1, 0.1f);
  Frames(1);
  // The one unit left is less than a frame's step. The value must stop at exactly 0 and not go
  // below it.
  EXPECT_EQ(popup->_slider->value(), 0);
  EXPECT_TRUE(popup->_toRight) << "turns in the frame it reaches 0";
  Frames(1);
  EXPECT_GT(popup->_slider->value(), 0);
  // The marker has only just left 0 and is still under 15, in the band of factor 2.
  EXPECT_EQ(popup->_rewardedAdButtonText->text, "GET X2");
}

TEST_F(WinPopupWorld, WatchedVideoAtTheMiddlePaysSeventyFiveAndOpensTheChest) {
  BuildAll();
  Open(50);
  popup->Rewarded();
  // Rewarded fixes the factor at once, before the video has paid: the marker at 50 lies in the
  // band of 5.
  EXPECT_EQ(popup->_currentKoef, 5);
  const float frozen = popup->_slider->value();
  Seconds(5.5f);  // the video plays to the end and pays, the counter runs up
  EXPECT_EQ(popup->_slider->value(), frozen) << "the marker stands while frozen";
  // 75 is the total, 15 times 5. The 15 from opening are part of it, so the video adds 60.
  EXPECT_EQ(gems->Gems, 75);
  EXPECT_EQ(popup->_gemsCount->text, "+75");
  EXPECT_FALSE(Shown(popup->_rewardedAdButton.get()));
  // Either kind of item may come out of the chest. For two bools "not equal" means exactly one is
  // true, so both at once fails, as does neither.
  const bool hat = popup->hatsGold->childCount() == 1;
  const bool mat = Shown(popup->goldMat.get());
  EXPECT_NE(hat, mat) << "the chest holds one item";
  if (hat) {
    auto& copy = popup->hatsGold->GetChild(0);
    EXPECT_EQ(copy.localScale().x, 200);
    EXPECT_TRUE(copy.gameObject().activeSelf());
  } else {
    // The material on show must be the one the hero now wears, so the prize is also put on.
    EXPECT_EQ(popup->goldMat->sharedMaterial(), SkinChanger::BodyMat());
  }
}

TEST_F(WinPopupWorld, PayoutCounterRunsUpInAQuarterSecond) {
  BuildAll("interstitial-only");  // the stand-in pays at once
  Open(50);
  popup->Rewarded();
  // The payout happens inside Rewarded, and the counter already shows its first step before any
  // frame has run.
  EXPECT_EQ(popup->_gemsCount->text, "+1");
  Frames(6);
  // substr(1) drops the plus sign. Six frames fall in the middle of the run-up, so the number must
  // lie strictly between the first step and the end.
  int shown = std::stoi(popup->_gemsCount->text.substr(1));
  EXPECT_GT(shown, 1);
  EXPECT_LT(shown, 75);
  Seconds(0.2f);
  EXPECT_EQ(popup->_gemsCount->text, "+75");
}

TEST_F(WinPopupWorld, VideoNotWatchedKeepsTheFrozenMultiplierAndTheButton) {
  BuildAll("none");
  Open(20);
  popup->Rewarded();
  Seconds(6);
  // The marker was at 20, in the band of 3. After six seconds without a payout the factor is still
  // held, and the button remains for another try.
  EXPECT_EQ(popup->_currentKoef, 3);
  EXPECT_TRUE(Shown(popup->_rewardedAdButton.get()));
  EXPECT_EQ(gems->Gems, 15);
}

TEST_F(WinPopupWorld, NextOpeningRemovesTheLastHatCopy) {
  // Marks bodies 1 to 3 as owned. This is stored before BuildAll, so the world is built with it.
  for (int i = 1; i < 4; ++i) engine::PlayerPrefs::SetInt("BodyId" + std::to_string(i), 1);
  BuildAll("interstitial-only");  // only hats are left to win
  Open(50);
  popup->Rewarded();
  ASSERT_EQ(popup->hatsGold->childCount(), 1);
  EXPECT_FALSE(Shown(popup->goldMat.get()));
  const int won = SkinChanger::HatId();
  // The hat now worn must be in the unlocked list exactly once: a missing entry fails, and so does
  // a double one.
  EXPECT_EQ(std::count(SkinChanger::IdHatUnlock().begin(), SkinChanger::IdHatUnlock().end(), won),
            1);
  popup->gameObject().SetActive(false);
  // The popup is hidden and opened again rather than built anew, so what the last win left in it
  // has to be cleared by the opening.
  WinPopup::Show();
  Frames(1);
  EXPECT_EQ(popup->hatsGold->childCount(), 0);
  // -1 means that no factor is held.
  EXPECT_EQ(popup->_currentKoef, -1);
}

TEST_F(WinPopupWorld, ContinueShowsRateUsOnlyAfterTheFirstWin) {
  BuildAll();
  for (int finished : {1, 2}) {
    // Without this the window opened in the first round would still be open in the second, where
    // it must stay closed.
    rateUs->window->SetActive(false);
    game->levelsFinished = finished;
    WinPopup::Show();
    // The continue button appears after two seconds, so the press has to wait for it.
    Seconds(2.1f);
    ASSERT_TRUE(popup->_closeButton->Press());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(rateUs->window->activeSelf(), finished == 1) << "levelsFinished " << finished;
  }
}

}  // namespace
}  // namespace menutest
