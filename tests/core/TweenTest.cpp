// Scenarios for value tweens.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/core/World.h"
#include "support/WorldTest.h"

using engine::Tween;
using engine::World;
using support::Frames;

namespace {
// Runs tweens owned by a Zoom component and records the values they deliver frame by frame. With
// frames of 0.1 s, a tween of 0.5 s delivers five values, so counts and values can be worked out
// by hand. A tween can report its end through OnComplete or be awaited in a routine, and it ends
// with its owner. The tween step and the routine step are separate parts of a frame, which decides
// when a waiting routine resumes.
struct Zoom : engine::Behaviour {
  std::vector<float> values;
  std::vector<std::string> log;
  engine::Routine ZoomAndWait() {
    co_await Tween::Float(*this, 5, 8, 0.4f, [this](float v) { values.push_back(v); });
    log.push_back("zoomed at " + std::to_string(values.size()));
  }
};
}  // namespace

TEST(Tween, MovesLinearlyAndEndsExactlyOnTheTarget) {
  World world;
  auto& z = world.CreateGameObject("cam").AddComponent<Zoom>();
  bool completed = false;
  Tween::Float(z, 0, 10, 0.5f, [&](float v) { z.values.push_back(v); }).OnComplete([&] {
    completed = true;
  });
  // Two frames more than the tween needs, so the count of five also shows that no updates follow
  // its end.
  Frames(world, 7, 0.1f);
  ASSERT_EQ(z.values.size(), 5u);
  // Each frame covers 0.1 / 0.5 of the way from 0 to 10, which is 2 per frame.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(z.values[i], 2.0f * (i + 1), 1e-4f);
  // Compared exactly: the last value must be the target itself, without rounding error.
  EXPECT_EQ(z.values.back(), 10.0f);
  EXPECT_TRUE(completed);
}

TEST(Tween, ARoutineCanWaitForItsEnd) {
  World world;
  auto& z = world.CreateGameObject("cam").AddComponent<Zoom>();
  z.StartCoroutine(z.ZoomAndWait());
  Frames(world, 6, 0.1f);
  // The tween ends in the tween step of frame 4; the routine resumes at frame 5's routine step.
  EXPECT_EQ(z.log, (std::vector<std::string>{"zoomed at 4"}));
}

TEST(Tween, ScaledTweensPauseUnscaledOnesDoNot) {
  World world;
  auto& z = world.CreateGameObject("popup").AddComponent<Zoom>();
  // Starts outside the tweened range of 0 to 1, so a callback that was not called would show as
  // -1.
  float scaled = -1, unscaled = -1;
  engine::Time::SetTimeScale(0);
  Tween::Float(z, 0, 1, 1, [&](float v) { scaled = v; });
  Tween::Float(z, 0, 1, 1, [&](float v) { unscaled = v; }).SetUnscaled();
  Frames(world, 5, 0.1f);
  // The paused tween still calls back, but with its start value.
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST(Tween, IsKilledSilentlyWithItsOwner) {
  World world;
  auto& go = world.CreateGameObject("bar");
  auto& z = go.AddComponent<Zoom>();
  int calls = 0;
  auto h = Tween::Float(z, 0, 1, 1, [&](float) { ++calls; });
  world.Tick(0.1f);
  world.Destroy(go);
  world.Tick(0.1f);
  world.Tick(0.1f);
  // One update comes from the first tick and one from the frame in which the object is destroyed;
  // the third tick adds none.
  EXPECT_EQ(calls, 2) << "updates stop once the owner is gone";
  EXPECT_TRUE(h.done());
  EXPECT_EQ(world.tweens().count(), 0u);
}

TEST(Tween, EasesMapTheEndsToTheEnds) {
  for (auto e : {engine::Ease::Linear, engine::Ease::InQuad, engine::Ease::OutQuad,
                 engine::Ease::InOutQuad, engine::Ease::InOutSine, engine::Ease::OutBack}) {
    EXPECT_NEAR(engine::Evaluate(e, 0), 0, 1e-5f);
    // OutBack passes beyond 1 on its way, yet must settle on 1 at the end like the others.
    EXPECT_NEAR(engine::Evaluate(e, 1), 1, 1e-5f);
  }
}
