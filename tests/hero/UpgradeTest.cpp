// The hero upgrade window and the hero pad: prices, levels and maximum markers from the table,
// buying with gems, free rewarded steps, a stored level past the table, and what the pad shows.
#include <gtest/gtest.h>

#include "flow/Level.h"
#include "hero/HeroWorld.h"
#include "platform/physics/SphereCollider.h"
#include "upgrades/PlayerUpgradeZone.h"

using engine::PlayerPrefs;
using herotest::HeroWorld;

namespace {
bool On(const engine::Ref<engine::GameObject>& go) { return go->activeSelf(); }
}  // namespace

TEST_F(HeroWorld, AFreshInstallShowsLevelOneAndTheFirstPrices) {
  Build();
  // The first frame starts the components and the second loads the wallets, so the gem count
  // behind the covers is settled before the window opens.
  Frames(2);
  EXPECT_EQ(hero->maxHp, 100);
  upgrades->Show();
  EXPECT_TRUE(On(upgrades->window));
  EXPECT_EQ(upgrades->hpLevelText->text, "LEVEL 1");
  EXPECT_EQ(upgrades->damageLevelText->text, "LEVEL 1");
  EXPECT_EQ(upgrades->costHp->text, "10");
  EXPECT_EQ(upgrades->costDamage->text, "20");
  EXPECT_TRUE(On(upgrades->coverHp)) << "0 gems";
  EXPECT_TRUE(On(upgrades->rewardDamage));
  EXPECT_FALSE(On(upgrades->maxHpObj));
  EXPECT_FALSE(On(canvas->hpBar)) << "the hero's bar hides while the window is open";
  upgrades->Hide();
  EXPECT_FALSE(On(upgrades->window));
  EXPECT_TRUE(On(canvas->hpBar));
}

TEST_F(HeroWorld, BuyingHealthWithExactlyThePriceRaisesTheMaximumOnly) {
  Build();
  Frames(2);
  gems->AddGems(10);
  // Health is set below the old maximum so that a purchase that also healed the hero would show up
  // here.
  hero->Health = 90;
  upgrades->Show();
  upgrades->UpgradeHp(true);
  EXPECT_EQ(gems->Gems, 0);
  EXPECT_EQ(upgrades->currentLevelHp, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("HP"), 1);
  EXPECT_EQ(hero->maxHp, 120);
  EXPECT_EQ(hero->Health, 90);
  EXPECT_EQ(upgrades->hpLevelText->text, "LEVEL 2");
  EXPECT_EQ(upgrades->costHp->text, "15");
  EXPECT_TRUE(On(upgrades->coverHp)) << "0 gems for the next price";
  // The next step costs 15 and the first purchase left 0 gems, so neither the level nor the wallet
  // may move.
  upgrades->UpgradeHp(true);  // short of gems: ignored
  EXPECT_EQ(upgrades->currentLevelHp, 1);
}

TEST_F(HeroWorld, ATrackAtItsLastRowShowsItsMarkerAndIgnoresBothBuyPaths) {
  // Stored levels count from 0 while the label adds 1, so a stored 3 is the fourth and last row of
  // the health track.
  PlayerPrefs::SetInt("HP", 3);
  Build();
  Frames(2);
  gems->AddGems(1000);
  EXPECT_EQ(hero->maxHp, 200);
  upgrades->Show();
  EXPECT_TRUE(upgrades->maxHp);
  EXPECT_FALSE(upgrades->maxDamage);
  EXPECT_TRUE(On(upgrades->maxHpObj));
  EXPECT_FALSE(On(upgrades->costHpObj));
  EXPECT_FALSE(On(upgrades->coverHp));
  EXPECT_FALSE(On(upgrades->rewardHp));
  // The argument chooses the path: true pays with gems, false is the free step. With 1000 gems in
  // hand, only the end of the table can be what stops the paid one.
  upgrades->UpgradeHp(true);
  upgrades->UpgradeHp(false);
  EXPECT_EQ(upgrades->currentLevelHp, 3);
  EXPECT_EQ(gems->Gems, 1000);
}

// The stored level itself is not cut down to the table: 9 stays 9 and is labelled 10. Only the
// lookup stops at the last row, which gives 200 health, and any level from that row on counts as
// the maximum.
TEST_F(HeroWorld, AStoredLevelPastTheTableReadsTheLastRowAndCountsAsTheTop) {
  PlayerPrefs::SetInt("HP", 9);
  PlayerPrefs::SetInt("Damage", 7);
  Build();
  Frames(2);
  gems->AddGems(1000);
  EXPECT_EQ(hero->maxHp, 200) << "the last row's health";
  upgrades->Show();
  EXPECT_EQ(upgrades->hpLevelText->text, "LEVEL 10");
  EXPECT_TRUE(On(upgrades->maxHpObj));
  EXPECT_TRUE(On(upgrades->maxDamageObj));
  upgrades->UpgradeHp(false);
  upgrades->UpgradeDamage(true);
  EXPECT_EQ(upgrades->currentLevelHp, 9);
  EXPECT_EQ(upgrades->currentLevelDamage, 7);
  EXPECT_EQ(gems->Gems, 1000);
}

TEST_F(HeroWorld, AFreeStepRaisesTheLevelWithoutPaying) {
  Build();
  Frames(2);
  upgrades->UpgradeDamage(false);
  EXPECT_EQ(upgrades->currentLevelDamage, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Damage"), 1);
  EXPECT_EQ(gems->Gems, 0);
}

TEST_F(HeroWorld, TheWindowFollowsGemsOnlyWhileOpenAndLeavesNoListenerBehind) {
  Build();
  Frames(2);
  upgrades->Show();
  upgrades->Hide();  // also drops entries of listeners gone with earlier worlds
  // The event is shared by the whole class, so the count may include listeners from other objects.
  // It is therefore compared with a baseline and not with zero; a window that forgot to
  // unsubscribe would add one entry per round.
  size_t before = GemsUI::GemsChanged().listenerCount();
  for (int i = 0; i < 5; ++i) {
    upgrades->Show();
    upgrades->Hide();
  }
  EXPECT_EQ(GemsUI::GemsChanged().listenerCount(), before);
  upgrades->Show();
  gems->AddGems(50);
  EXPECT_FALSE(On(upgrades->coverHp)) << "refreshed by the gem change";
  upgrades->Hide();
  // This returns the wallet to 0 gems, below the price of 10, where an open window would show the
  // cover again. The cover staying off proves that the closed window no longer reacts.
  gems->AddGems(-50);
  EXPECT_FALSE(On(upgrades->coverHp)) << "closed: no refresh";
}

namespace {
/// A friendly zone with a hero pad, and a hero body that can walk onto it.
class Pad : public HeroWorld {
 protected:
  // The side is set before the first frame, so the zone and its pad start with it. The hero waits
  // 20 units away, well beyond the 1.5 units (radius 1 plus 0.5) at which the two spheres touch,
  // so no test begins with the hero on the pad.
  void BuildPad(bool friendly) {
    Build();
    hero->gameObject().AddComponent<engine::SphereCollider>().radius = 0.5f;
    hero->transform().SetPosition({0, 0, -20});
    auto& zoneGo = world.CreateGameObject("Zone");
    zone = &zoneGo.AddComponent<Level>();
    zone->isFriendly = friendly;
    auto& padGo = Child(zoneGo, "Pad");
    auto& box = padGo.AddComponent<engine::SphereCollider>();
    box.isTrigger = true;
    box.radius = 1;
    pad = &padGo.AddComponent<PlayerUpgradeZone>();
    pad->arrow = &Child(padGo, "Arrow");
    pad->costText = &Child(padGo, "Cost").AddComponent<engine::Text>();
    pad->friendStuff = &Child(padGo, "Friend");
  }
  Level* zone = nullptr;
  PlayerUpgradeZone* pad = nullptr;
};

struct PadCase {
  int hpLevel, damageLevel, gems;
  const char* text;
  bool arrow;
};
class PadPrice : public Pad, public ::testing::WithParamInterface<PadCase> {};
}  // namespace

// Levels are stored before the build so that they are in place at start, while the gems come after
// two frames, so the pad has to react to the change. With levels 2 and 0 the next prices are 30
// and 20: the pad shows 20, and 25 gems raise the arrow although health is still too dear.
TEST_P(PadPrice, ThePadShowsTheLowerNextPriceAndAnArrowWhenEitherIsAffordable) {
  PlayerPrefs::SetInt("HP", GetParam().hpLevel);
  PlayerPrefs::SetInt("Damage", GetParam().damageLevel);
  BuildPad(true);
  Frames(2);
  gems->AddGems(GetParam().gems);
  EXPECT_EQ(pad->costText->text, GetParam().text);
  EXPECT_EQ(On(pad->arrow), GetParam().arrow);
}

// The 24 and 25 gem rows sit on either side of a price of 25 and show that having exactly the
// price is enough. With both tracks at level 3 there is no price to compare, so even 999 gems
// raise no arrow.
INSTANTIATE_TEST_SUITE_P(
    Pad, PadPrice,
    ::testing::Values(PadCase{0, 0, 0, "10 gems", false},  // health 10, damage 20
                      PadCase{0, 0, 10, "10 gems", true},
                      PadCase{2, 0, 25, "20 gems", true},   // health 30, damage 20
                      PadCase{3, 1, 24, "25 gems", false},  // health at the top: damage alone
                      PadCase{3, 1, 25, "25 gems", true},
                      PadCase{3, 3, 999, "", false}));  // nothing left to buy

TEST_F(Pad, AHostileZonesPadStaysSilent) {
  BuildPad(false);
  Frames(2);
  gems->AddGems(100);
  EXPECT_EQ(pad->costText->text, "");
  // The hero now stands on the pad, so the hostile side is the only thing keeping the window
  // closed.
  hero->transform().SetPosition({0, 0, 0});
  Frames(2);
  EXPECT_FALSE(On(upgrades->window));
}

TEST_F(Pad, WalkingOntoAFriendlyPadOpensTheWindowAndLeavingClosesIt) {
  BuildPad(true);
  Frames(2);
  hero->transform().SetPosition({0, 0, 0});
  Frames(2);
  EXPECT_TRUE(On(upgrades->window));
  EXPECT_FALSE(On(canvas->hpBar));
  hero->transform().SetPosition({0, 0, 10});
  Frames(2);
  EXPECT_FALSE(On(upgrades->window));
  EXPECT_TRUE(On(canvas->hpBar));
}

TEST_F(Pad, ThePadFollowsItsZonesSideAnnouncement) {
  BuildPad(false);
  Frames(1);
  // The announcement is raised by hand after a frame in which the pad can start and subscribe.
  // False goes first, so the later true has to switch the object back on and cannot pass on the
  // state it was built with.
  zone->changeState.Invoke(false);
  EXPECT_FALSE(On(pad->friendStuff));
  zone->changeState.Invoke(true);
  EXPECT_TRUE(On(pad->friendStuff));
}
