// The zone triggers in the hero zone scene: taking the flag after the tower's fall, the base
// area's regeneration, the bridges hidden after a win, the hero pad and the reset position.
#include <gtest/gtest.h>

#include "combat/HealthRegenParticle.h"
#include "economy/MoneyUI.h"
#include "flow/FlagTrigger.h"
#include "flow/PlayerCanvas.h"
#include "flow/PlayerUpgradeUI.h"
#include "hero/ZoneScene.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

using herotest::ZoneScene;

namespace {
constexpr float kFlagZ = 30;  // zone 1's flag (its box spans z 27..33)
constexpr float kBaseZ = 25;  // zone 1's base area (z 21..29)
constexpr float kAwayZ = 10;  // the end of zone 0, on no trigger of zone 1
}  // namespace

TEST_F(ZoneScene, AFlagReachedBeforeTheTowerFallsNeedsTheHeroToComeBackAfterIt) {
  HeroAt(kFlagZ);
  Seconds(5);
  EXPECT_FALSE(zone(1).isFriendly);
  FellTower();
  Seconds(5);
  EXPECT_FALSE(zone(1).isFriendly) << "staying inside does not take the flag";
  HeroAt(kAwayZ);
  HeroAt(kFlagZ);
  EXPECT_FALSE(zone(1).isFriendly) << "the touch starts the animation only";
  Seconds(3.8f);
  EXPECT_FALSE(zone(1).isFriendly);
  Seconds(0.3f);
  EXPECT_TRUE(zone(1).isFriendly) << "won at the end of the 4 s animation";
}

TEST_F(ZoneScene, TheFlagGoesDownRecoloursAndComesBackUp) {
  FellTower();
  auto* flag =
      zone(1).gameObject().transform().Find("Flag")->gameObject().GetComponent<FlagTrigger>();
  ASSERT_NE(flag, nullptr);
  EXPECT_TRUE(flag->boop->isPlaying()) << "the fallen tower marks the flag";
  HeroAt(kFlagZ);
  EXPECT_TRUE(flag->used);
  EXPECT_FALSE(flag->boop->isPlaying());
  Seconds(1);
  EXPECT_NEAR(flag->flag->transform().localPosition().y, 0, 0.1f);
  EXPECT_NE(flag->flag->sharedMaterial(), GameManager::Instance->friendlyMat);
  Seconds(2);  // 3 s in: on its way up, recoloured
  EXPECT_NEAR(flag->flag->transform().localPosition().y, 0, 0.1f);
  EXPECT_EQ(flag->flag->sharedMaterial(), GameManager::Instance->friendlyMat);
  Seconds(1.2f);
  EXPECT_NEAR(flag->flag->transform().localPosition().y, 1, 0.05f);
  EXPECT_EQ(flag->renderers[0]->sharedMaterial(), GameManager::Instance->friendlyMat);
}

TEST_F(ZoneScene, AFriendlyZonesFlagStartsUpInTheFriendlyColourAndIgnoresTheHero) {
  auto* flag =
      zone(0).gameObject().transform().Find("Flag")->gameObject().GetComponent<FlagTrigger>();
  ASSERT_NE(flag, nullptr);
  EXPECT_NEAR(flag->flag->transform().localPosition().y, 1, 1e-5f);
  EXPECT_EQ(flag->flag->sharedMaterial(), GameManager::Instance->friendlyMat);
  EXPECT_EQ(flag->renderers[0]->sharedMaterial(), GameManager::Instance->friendlyMat);
  HeroAt(0);
  EXPECT_FALSE(flag->used);
  FellTower();
  EXPECT_FALSE(flag->boop->isPlaying()) << "only hostile zones' flags light up";
}

TEST_F(ZoneScene, LeavingTheFlagDuringTheAnimationDoesNotCancelTheWin) {
  FellTower();
  HeroAt(kFlagZ);
  Seconds(1);
  HeroAt(kAwayZ);
  EXPECT_FALSE(zone(1).playerInLevel);
  Seconds(3.2f);
  EXPECT_TRUE(zone(1).isFriendly);
  EXPECT_TRUE(zone(1).playerInLevel);
}

TEST_F(ZoneScene, AHeroInAHostileBaseStartsRegeneratingWhenTheZoneIsWon) {
  HeroAt(kBaseZ);
  hero().Health = hero().maxHp - 5;
  Seconds(1);
  EXPECT_FALSE(hero().healthRegen);
  EXPECT_EQ(hero().Health, hero().maxHp - 5);
  FellTower();
  zone(1).PlayerJoinLevel();  // won with the hero still in its base
  EXPECT_TRUE(hero().healthRegen);
  Seconds(0.55f);  // what was left of the period from zone 0's base runs down first
  EXPECT_EQ(hero().Health, hero().maxHp - 4);
  EXPECT_TRUE(HealthRegenParticle::Instance->currentState);
}

TEST_F(ZoneScene, LeavingAHostileBaseStopsTheEffectButLeavesTheFlag) {
  HeroAt(kBaseZ);
  hero().healthRegen = true;  // as a friendly base the hero stood in could have left it
  HealthRegenParticle::Instance->ChangeState(true);
  HeroAt(kAwayZ + 5);  // on the bridge between the zones
  EXPECT_FALSE(HealthRegenParticle::Instance->currentState);
  EXPECT_TRUE(hero().healthRegen);
}

TEST_F(ZoneScene, TheFriendlyBaseRegeneratesAndLeavingItStops) {
  // The hero starts in zone 0's base, around the spawn point.
  hero().Health = hero().maxHp - 3;
  Seconds(0.6f);
  EXPECT_TRUE(hero().healthRegen);
  EXPECT_GT(hero().Health, hero().maxHp - 3);
  HeroAt(kAwayZ);
  EXPECT_FALSE(hero().healthRegen);
  int health = hero().Health;
  Seconds(2);
  EXPECT_EQ(hero().Health, health);
}

TEST_F(ZoneScene, AfterAWinTheNewFriendlyZonesBackBridgeHidesAndTheMeshIsRebuiltOnce) {
  auto& surface = *GameManager::Instance->surface;
  FellTower();
  zone(1).PlayerJoinLevel();
  Seconds(2.9f);  // zoom and wait: the field is not cleared yet
  int before = surface.buildRequests();
  EXPECT_TRUE(zone(1).backBridge->activeSelf());
  Seconds(0.3f);
  EXPECT_FALSE(zone(1).backBridge->activeSelf());
  EXPECT_TRUE(zone(1).frontBridge->activeSelf());
  EXPECT_EQ(surface.buildRequests(), before + 1);
}

TEST_F(ZoneScene, TheHeroPadOfTheFriendlyZoneOpensTheWindowWhileTheHeroStandsOnIt) {
  auto& window = *PlayerUpgradeUI::Instance->window;
  hero().transform().SetPosition({-7, 0, -6});
  Frames(2);
  EXPECT_TRUE(window.activeSelf());
  EXPECT_FALSE(PlayerCanvas::Instance->hpBar->activeSelf());
  HeroAt(kAwayZ);
  EXPECT_FALSE(window.activeSelf());
  EXPECT_TRUE(PlayerCanvas::Instance->hpBar->activeSelf());
}

TEST_F(ZoneScene, AResetPutsTheHeroBackOnTheBaseSpawnPoint) {
  MoneyUI::Instance->AddMoney(90);
  HeroAt(kAwayZ);
  hero().ResetPlayer();
  Frames(2);
  engine::Vector3 at = hero().transform().position();
  EXPECT_NEAR(at.x, 0, 0.05f);
  EXPECT_NEAR(at.z, -5, 0.05f);
  EXPECT_EQ(MoneyUI::Instance->Money, 60);
}
