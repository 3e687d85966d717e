#pragma once
// Base of the hero scenarios: the game's classes registered, memory-only stored settings, the
// class-wide switches as a fresh game has them, and a world ticked with a fixed frame time.
#include <gtest/gtest.h>

#include "game/GameRegistry.h"
#include "movement/JoyStick.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/storage/PlayerPrefs.h"

namespace herotest {

/// Component-wise comparison of two points within `tol`.
inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class GameTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;

  void SetUp() override {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    Fresh();
  }
  void TearDown() override { Fresh(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kDt);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

  engine::World world;

 private:
  static void Fresh() {
    engine::PlayerPrefs::Reset();
    JoyStick::Enabled = true;
    engine::Time::SetTimeScale(1);
  }
};

}  // namespace herotest
