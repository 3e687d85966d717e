// The chain of zones: where the game starts, the spawn tick, and the completion and next-zone
// sequences with what they store.
#include <gtest/gtest.h>

#include "economy/GemsUI.h"
#include "economy/MoneyUI.h"
#include "flow/ChainFixture.h"
#include "flow/MenuUI.h"
#include "flow/Tower.h"
#include "flow/WinPopup.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Text.h"
#include "support/WorldTest.h"

using engine::PlayerPrefs;
using flowtest::ChainFixture;
using flowtest::ChainOptions;

namespace {
bool On(Level& l) { return l.gameObject().activeSelf(); }

// Everything the chain does after the hostile zone has been won, until the win popup shows.
void WinFrontZone(engine::World& world, Level& front) {
  // Both calls are needed: completing the zone leaves it hostile until the hero joins it, and the
  // join starts the win sequence.
  front.LevelComplete();
  front.PlayerJoinLevel();
  support::Frames(world, 200);  // 1 s zoom, 2 s wait, one frame
}
}  // namespace

TEST_F(ChainFixture, AFreshInstallStartsWithZoneZeroFriendlyAndZoneOneHostile) {
  Load();
  Frames(3);
  EXPECT_EQ(gm().currentLevelId, 0);
  EXPECT_TRUE(On(zone(0)));
  EXPECT_TRUE(On(zone(1)));
  EXPECT_FALSE(On(zone(2)));
  EXPECT_TRUE(zone(0).isFriendly);
  EXPECT_FALSE(zone(1).isFriendly);
  EXPECT_EQ(zone(1).LevelID, 1);
  EXPECT_EQ(gm().levelCounter->text, "Level 1");
  EXPECT_EQ(GameManager::GameState, GameState::Game);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  // Two zones are switched on, yet the navigation mesh is asked for once.
  EXPECT_EQ(gm().surface->buildRequests(), 1);
  // Bridges and towers by side.
  EXPECT_TRUE(zone(0).frontBridge->activeSelf());
  EXPECT_FALSE(zone(0).backBridge->activeSelf());
  EXPECT_TRUE(zone(1).backBridge->activeSelf());
  EXPECT_FALSE(zone(1).friendlyTower->gameObject().activeSelf());
  EXPECT_TRUE(zone(1).enemyTower->gameObject().activeSelf());
  EXPECT_FALSE(zone(0).enemyTower->gameObject().activeSelf());
  // Side materials, once the zones have announced their side.
  auto* ground1 = zone(1).renderers[0].get();
  EXPECT_EQ(ground1->sharedMaterial(), gm().enemyMat);
  EXPECT_EQ(zone(0).renderers[0]->sharedMaterial(), gm().friendlyMat);
  // No banner on the first zone.
  auto events = engine::sdk::Analytics::Get().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().name, "level_start");
}

TEST_F(ChainFixture, SelectLevelOverridesTheStoredZone) {
  PlayerPrefs::SetInt("Level", 1);
  ChainOptions o;
  o.zones = 8;
  // selectLevel beats the stored 1: zones 3 and 4 go on, and the win stores 4, counted from the
  // zone played and not 1 + 1 = 2. Eight zones keep that step clear of the wrap at the chain's
  // end.
  o.selectLevel = 3;
  Load(o);
  Frames(3);
  EXPECT_TRUE(On(zone(3)));
  EXPECT_TRUE(On(zone(4)));
  EXPECT_FALSE(On(zone(1)));
  WinFrontZone(world, zone(4));
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
}

TEST_F(ChainFixture, AStartIndexThatDoesNotFitTheChainStartsAtZeroAndKeepsTheCount) {
  PlayerPrefs::SetInt("Level", 7);  // from a longer chain
  // The count of finished levels is independent of the zone index. The index falls back to 0, the
  // count stays 12, and the counter shows 12 + 1 = 13.
  PlayerPrefs::SetInt("LevelsFinished", 12);
  engine::Log::Capture log;
  Load();
  Frames(3);
  EXPECT_EQ(gm().currentLevelId, 0);
  EXPECT_TRUE(On(zone(0)));
  EXPECT_TRUE(On(zone(1)));
  EXPECT_EQ(gm().levelsFinished, 12);
  EXPECT_EQ(gm().levelCounter->text, "Level 13");
  EXPECT_EQ(log.Count("does not fit"), 1);
}

TEST_F(ChainFixture, TheSpawnTickComesEveryMaxTimeOnlyWhileTheGameRuns) {
  ChainOptions o;
  o.maxTime = 1;
  Load(o);
  int ticks = 0;
  GameManager::spawnCrips().AddListener(&gm(), "count", [&] { ++ticks; });
  Frames(1);
  EXPECT_EQ(ticks, 1) << "a scene coolDown of 0 ticks on the first frame";
  Seconds(1.0f);
  EXPECT_EQ(ticks, 1) << "the next tick waits for maxTime to run down";
  Frames(2);
  EXPECT_EQ(ticks, 2) << "and comes at most one frame later";
  // A round takes maxTime, 1 s, plus at most one 0.02 s frame. 2.2 s therefore hold two more ticks
  // and not a third: 2 + 2 = 4.
  Seconds(2.2f);
  EXPECT_EQ(ticks, 4);
  GameManager::GameState = GameState::Pause;
  // In Pause the countdown neither runs nor starts over, so the round can pick up where it
  // stopped.
  float held = gm().coolDown;
  Seconds(5);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(gm().coolDown, held);
  GameManager::GameState = GameState::Game;
  engine::Time::SetTimeScale(0);
  Seconds(5);
  EXPECT_EQ(ticks, 4) << "a paused time scale freezes the countdown";
  engine::Time::SetTimeScale(1);
}

TEST_F(ChainFixture, CompletionStoresTheCountAndTheZoneAtOnceAndMovesOnAfterTheZoom) {
  Load();
  Frames(3);
  int cleared = 0;
  GameManager::destroyAllCrips().AddListener(&gm(), "count", [&] { ++cleared; });
  // shownCount is static and can carry popups of earlier tests, so the check below compares with
  // this value.
  int popupsBefore = WinPopup::shownCount;
  Level& front = zone(1);
  front.LevelComplete();
  EXPECT_FALSE(front.isFriendly) << "the hero has not reached the flag";
  EXPECT_TRUE(front.PlayerJoinLevel());
  EXPECT_TRUE(front.isFriendly);
  EXPECT_EQ(GameManager::GameState, GameState::Pause);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelsFinished"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), 1) << "stored with the count";
  // The stored zone is already 1 while the running game still has 0, so leaving during the
  // sequence would not lose the win.
  EXPECT_EQ(gm().currentLevelId, 0);
  EXPECT_TRUE(gm().winConfetti->activeSelf());

  world.input().KeyDown(engine::KeyCode::A);  // the debug key works during the sequence
  // 2.9 s ends just short of the 3 s sequence and the 0.2 s further down crosses it, which pins
  // the change of zone to that gap.
  Seconds(2.9f);
  EXPECT_EQ(MoneyUI::Instance->Money, 100);
  EXPECT_EQ(GemsUI::Instance->Gems, 15);
  EXPECT_EQ(gm().currentLevelId, 0) << "1 s zoom and 2 s wait come first";
  EXPECT_TRUE(gm().levels[0]);
  Seconds(0.2f);
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
  EXPECT_EQ(gm().currentLevelId, 1);
  EXPECT_FALSE(gm().levels[0]) << "the old base zone is destroyed";
  Frames(2);
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(WinPopup::shownCount, popupsBefore + 1);
  EXPECT_FALSE(On(zone(2))) << "no hostile zone until the next load";

  MenuUI::Instance->NextUI();
  EXPECT_EQ(GameManager::GameState, GameState::Game);
  Frames(3);
  EXPECT_TRUE(On(zone(2)));
  EXPECT_FALSE(zone(2).isFriendly);
  EXPECT_EQ(zone(2).LevelID, 2);
  EXPECT_EQ(gm().levelCounter->text, "Level 2");
  auto events = engine::sdk::Analytics::Get().events();
  std::vector<std::string> names;
  for (auto& e : events) names.push_back(e.name);
  // The whole list is compared, so a repeated level_finish or an extra level_start would show.
  EXPECT_EQ(names, (std::vector<std::string>{"level_start", "level_finish", "level_start"}));
}

TEST_F(ChainFixture, WinningTheSecondToLastZoneWrapsTheChainAndReloads) {
  PlayerPrefs::SetInt("Level", 7);
  // Zone 7 is the base and zone 8 the hostile one. The next pair would be 8 and 9, but the chain
  // wraps here, so the stored index goes from 7 to 0.
  ChainOptions o;
  o.zones = 10;
  Load(o);
  Frames(3);
  EXPECT_TRUE(On(zone(8)));
  zone(8).LevelComplete();
  zone(8).PlayerJoinLevel();
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), 0) << "the wrapped index, stored with the count";
  EXPECT_EQ(PlayerPrefs::GetInt("LevelsFinished"), 1);
  Seconds(4);
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
  EXPECT_TRUE(gm().CheckLoop());
  MenuUI::Instance->NextUI();
  Frames(1);  // the reload happens at the frame's end
  Frames(3);
  // gm() dereferences Instance unchecked, so the test stops here if the reload has not put a
  // manager in place.
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_TRUE(On(zone(0)));
  EXPECT_TRUE(On(zone(1)));
  EXPECT_FALSE(On(zone(9)));
  EXPECT_EQ(PlayerPrefs::GetInt("LevelsFinished"), 1);
  // One finished level gives "Level 2" although the base is zone 0 again: the counter follows
  // LevelsFinished, not the zone index.
  EXPECT_EQ(gm().levelCounter->text, "Level 2");
}
