// The army in a scene file: three zones, each with a spawner, a cannon and a digger, the
// windows and the front line, run through the loader and the frame loop.
#include <gtest/gtest.h>

#include "army/ArmyLineRender.h"
#include "army/Pooshka.h"
#include "army/Projectile.h"
#include "army/UnitController.h"
#include "army/UnitSpawner.h"
#include "combat/Target.h"
#include "economy/MoneyUI.h"
#include "economy/SpawnerBonuses.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "game/GameRegistry.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/WorldTest.h"
#include "upgrades/SpawnerUpgradeUI.h"
#include "upgrades/UpgradeZone.h"

namespace {

// Loads a whole army scene from its file and runs it at 50 frames a second, to check that
// spawners, cannons, diggers, pads and windows work together once wired by the loader. SetUp
// registers the component types before loading, and resets the stored values, the time scale and
// the game state, since these are static and survive from one test to the next. The tests reach
// the zones through GameManager::Instance and the windows through their own instances.
class ArmyScene : public support::WorldTest<50> {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::PlayerPrefs::Reset();
    // The bonus window test ends with the scale at 0, which would freeze the next scene.
    engine::Time::SetTimeScale(1);
    GameManager::GameState = GameState::Game;
    auto r = engine::SceneLoader::LoadFile(
        world, std::string(MARCHLINE_SOURCE_DIR) + "/tests/army/fixtures/army_scene.json");
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a scene that
    // did not load.
    ASSERT_TRUE(r.ok()) << r.error;
  }
  void TearDown() override { engine::PlayerPrefs::Reset(); }
  template <class T>
  std::vector<T*> Live() {
    // Looks only at root objects and their own components, not at children, and leaves out objects
    // already due for destruction.
    std::vector<T*> out;
    for (engine::Transform* t : world.roots())
      if (auto* c = t->gameObject().GetComponent<T>(); c && !t->gameObject().destroyPending())
        out.push_back(c);
    return out;
  }
  // The index is not checked against the number of zones.
  Level& Zone(int i) { return *GameManager::Instance->levels[static_cast<size_t>(i)]; }
};

TEST_F(ArmyScene, WavesOfBothSidesMarchCannonsFireAndTheBaseDiggerPays) {
  Seconds(0.8f);  // the first spawn tick at 0.5 s
  auto units = Live<UnitController>();
  int friendly = 0, hostile = 0;
  for (auto* u : units) (u->isEnemy ? hostile : friendly) += 1;
  EXPECT_EQ(friendly, 2) << "levels[0] of the base spawner";
  EXPECT_EQ(hostile, 1) << "enemyLevel of the hostile spawner";
  // One march step is five units along z, forward for friendly units and backward for hostile
  // ones.
  for (auto* u : units) {
    float dz = u->targetPoint().z - u->_startPos.z;
    EXPECT_FLOAT_EQ(dz, u->isEnemy ? -5 : 5);
    EXPECT_EQ(u->Bonuses->healthUp, 5);
  }
  // Brings the run to 3.3 s, enough for two digs at one a second and two shots from each cannon
  // checked.
  Seconds(2.5f);
  EXPECT_GE(ArmyLineRender::maxDist, -5);
  EXPECT_GE(MoneyUI::Instance->Money, 2) << "the base digger digs every second";
  for (int i = 0; i < 2; ++i) {
    auto* cannon = Zone(i).GetComponentInChildren<Pooshka>();
    ASSERT_NE(cannon, nullptr);
    EXPECT_GE(cannon->poof->playCount(), 2) << "zone " << i << " fires whatever its side";
  }
  EXPECT_FALSE(Live<Projectile>().empty()) << "shells in the air";
  auto* spawner = Zone(0).GetComponentInChildren<UnitSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->IDstr(), "AK00");
  EXPECT_EQ(SpawnerUpgradeUI::PriceOf(TypeArmy::AK, 1), 80);
}

TEST_F(ArmyScene, ThePadBuysALevelAndTheBonusWindowPausesUntilAChoice) {
  // Long enough for the starts to run, yet before the first wave at 0.5 s.
  Seconds(0.2f);
  MoneyUI::Instance->AddMoney(100);
  auto* spawner = Zone(0).GetComponentInChildren<UnitSpawner>();
  auto* pad = spawner->GetComponentInChildren<UpgradeZone>();
  auto* hero = &world.CreateGameObject("Hero");
  hero->SetTag("Player");
  auto& body = hero->AddComponent<engine::BoxCollider>();
  // Called directly, so the hero needs the tag and a collider but no contact with the pad.
  pad->OnTriggerEnter(body);
  auto* ui = SpawnerUpgradeUI::Instance.get();
  ASSERT_TRUE(ui->window->activeSelf());
  ui->Upgrade(true);
  EXPECT_EQ(spawner->GroupLevel(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // With the scale at 0 a second of frames adds no game time; the level must hold and the bonus
  // window must still be open.
  Seconds(1);
  EXPECT_EQ(spawner->GroupLevel(), 1);
  EXPECT_TRUE(world.Find("/UI/Bonus")->activeSelf());
}

}  // namespace
