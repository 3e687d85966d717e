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
#include "support/WorldTest.h"

namespace herotest {

/// Component-wise comparison of two points within `tol`.
inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class GameTest : public support::WorldTest<50> {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    Fresh();
  }
  void TearDown() override { Fresh(); }

 private:
  static void Fresh() {
    engine::PlayerPrefs::Reset();
    engine::Time::SetTimeScale(1);
  }
};

}  // namespace herotest
