#pragma once
// The hero zone fixture (fixtures/hero_zone.json) loaded in a world: a chain of three zones
// 30 units apart joined by bridges, each with a flag, a base area, a hero pad and towers; the
// hero with its agent, sensor and two guns; the joystick, the main camera and the wallets.
#include <gtest/gtest.h>

#include <string>

#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/PlayerController.h"
#include "flow/PlayerShooting.h"
#include "flow/Tower.h"
#include "game/GameRegistry.h"
#include "hero/GameTest.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"

namespace herotest {

inline std::string FixturePath(const std::string& name) {
  return std::string(MARCHLINE_TEST_DATA) + "/hero/fixtures/" + name;
}

class ZoneScene : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto r = engine::SceneLoader::LoadFile(world, FixturePath("hero_zone.json"));
    ASSERT_TRUE(r.ok()) << r.error;
    Frames(3);  // zones on, side announced, wallets loaded
    // The triggers are the subject here: the tower falls when a test says so, not to the gun.
    PlayerShooting::Instance->SetEnabled(false);
  }
  Level& zone(int i) { return *GameManager::Instance->levels[static_cast<size_t>(i)]; }
  PlayerController& hero() { return *PlayerController::Instance; }
  /// Puts the hero at `z` on the chain's centre line (the agent takes it as a warp).
  void HeroAt(float z) {
    hero().transform().SetPosition({0, 0, z});
    Frames(2);
  }
  /// The hostile zone's tower falls.
  void FellTower() {
    Tower* tower = zone(1).enemyTower.get();
    ASSERT_NE(tower, nullptr) << "the tower has already fallen";
    tower->TakeDamageIn(nullptr, tower->Health);
    Frames(1);
  }
};

}  // namespace herotest
