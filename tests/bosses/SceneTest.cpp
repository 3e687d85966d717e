// Bosses, vehicles and the rewarded unit from a scene file: their fields through the loader,
// then a walking boss that reaches the base and a turret turning to rest in the frame loop.
#include <gtest/gtest.h>

#include "army/AirPlaneMovement.h"
#include "army/RewardController.h"
#include "army/RewardUnit.h"
#include "army/RewardUnitUI.h"
#include "army/TankMovement.h"
#include "army/WalkBoss.h"
#include "combat/Target.h"
#include "flow/GameManager.h"
#include "flow/MenuUI.h"
#include "game/GameRegistry.h"
#include "movement/BoundAirPlane.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/WorldTest.h"

namespace {

// Loads the boss zone fixture into a fresh world for each test and finds its objects by path
// through On(). One test only inspects what the loader set, before a frame runs; the other lets
// the frame loop play and checks a timeline. Stored preferences and the time scale are global, so
// they are reset before loading and again afterwards.
class BossScene : public support::WorldTest<50> {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::PlayerPrefs::Reset();
    engine::Time::SetTimeScale(1);
    auto r = engine::SceneLoader::LoadFile(
        world, std::string(MARCHLINE_SOURCE_DIR) + "/tests/bosses/fixtures/boss_zone.json");
    ASSERT_TRUE(r.ok()) << r.error;
  }
  void TearDown() override {
    engine::PlayerPrefs::Reset();
    // A lost game leaves the time scale at 0, which would freeze whatever test runs next.
    engine::Time::SetTimeScale(1);
  }
  template <class T>
  T& On(const char* path) {
    // Both checks print the path, so a failure names the fixture entry concerned. They are EXPECT
    // checks because ASSERT cannot be used in a function that returns a value.
    engine::GameObject* go = world.Find(path);
    EXPECT_NE(go, nullptr) << path;
    T* c = go->GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
};

TEST_F(BossScene, TheLoaderWiresBossesVehiclesAndTheRewardedUnit) {
  auto& walker = On<WalkBoss>("WalkBoss");
  // The reference must lead to the very component on the boss's own object, not just to something
  // of the right type.
  EXPECT_EQ(walker.agent.get(), &On<AirPlaneMovement>("WalkBoss"));
  EXPECT_EQ(walker.maxHp, 80);
  auto& tank = On<TankMovement>("Tank");
  EXPECT_EQ(tank.tower.get(), &world.Find("Tank/Turret")->transform());
  EXPECT_EQ(tank.smooth, 5);
  auto& unit = On<RewardUnit>("RewardPlane");
  EXPECT_FALSE(unit.enabled()) << "waits for its ride";
  EXPECT_EQ(unit.speedHealthUp, 0.25f);
  EXPECT_EQ(BoundAirPlane::Bounds().size(), (engine::Vector3{30, 4, 30}));
  EXPECT_TRUE(Reward::RewardController::Instance);
  EXPECT_TRUE(RewardUnitUI::Instance);
}

TEST_F(BossScene, AWalkingBossReachesTheBaseAndTheTurretRestsTowardsMinusZ) {
  Seconds(0.1f);
  EXPECT_EQ(On<WalkBoss>("WalkBoss")._target, (engine::Vector3{0, 0, 2}));
  Seconds(1.5f);
  EXPECT_TRUE(On<WalkBoss>("WalkBoss")._block);
  // 1.6 s have run by now. With one second between the block and the window, the boss must have
  // arrived after 0.6 s for this to hold.
  EXPECT_FALSE(MenuUI::Instance->failWindow->activeSelf()) << "not before the explosion's second";
  Seconds(1);
  EXPECT_TRUE(MenuUI::Instance->failWindow->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // The fail window stopped game time, and without this the turret would not turn during the next
  // seconds.
  engine::Time::SetTimeScale(1);
  Seconds(3);
  auto& tank = On<TankMovement>("Tank");
  EXPECT_LT(engine::Quaternion::Angle(tank.tower->rotation(), engine::Quaternion::Euler(0, 180, 0)),
            0.5f);
}

}  // namespace
