#pragma once
// A world ticked at a fixed frame time, with frame and second helpers: SteppedWorld for a
// probe built inside a test, WorldTest for a fixture. Frames per second rather than a float
// step: Clang 14 takes no float template arguments.
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace support {

/// One physics step: frames of this length run exactly one fixed step each.
inline constexpr float kPhysicsStep = 0.02f;
/// The front ends' frame time.
inline constexpr float kFrameTime = 1.0f / 60;

/// Ticks `world` `frames` times at `dt` seconds (by default one physics step each).
inline void Frames(engine::World& world, int frames, float dt = kPhysicsStep) {
  for (int i = 0; i < frames; ++i) world.Tick(dt);
}

/// The frames that `seconds` take at `dt` seconds each (rounded to the nearest).
inline int FramesIn(float seconds, float dt) { return static_cast<int>(seconds / dt + 0.5f); }

/// A world and its frame time, 1 / FramesPerSecond seconds.
template <int FramesPerSecond = 50>
class SteppedWorld {
 public:
  static constexpr float kDt = 1.0f / FramesPerSecond;

  void Frames(int n) { support::Frames(world, n, kDt); }
  void Seconds(float s) { Frames(FramesIn(s, kDt)); }

  engine::World world;
};

/// A test fixture with a stepped world.
template <int FramesPerSecond = 50>
class WorldTest : public ::testing::Test, public SteppedWorld<FramesPerSecond> {};

}  // namespace support
