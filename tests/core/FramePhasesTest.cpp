// Where the main thread's frame time goes: nested phases count each stretch of time once, for
// the innermost phase, and a world's tick files its components' callbacks as game time.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "platform/core/Behaviour.h"
#include "platform/core/FramePhases.h"
#include "platform/core/World.h"

namespace {

using engine::FramePhases::Phase;
using engine::FramePhases::Scope;
using Clock = std::chrono::steady_clock;

void Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
double Of(const engine::FramePhases::Totals& t, Phase p) { return t[static_cast<int>(p)]; }
double Sum(const engine::FramePhases::Totals& t) {
  return std::accumulate(t.begin(), t.end(), 0.0);
}

struct SlowUpdate : engine::Behaviour {
  void Update() override { Nap(); }
};

TEST(FramePhases, NestedScopesCountEachStretchOnceForTheInnermost) {
  auto t0 = Clock::now();
  engine::FramePhases::Start();
  Nap();  // claimed by no scope
  {
    Scope crowd(Phase::Crowd);
    Nap();
    {
      Scope sensing(Phase::TriggerSensing);
      Nap();
    }
    Nap();
  }
  auto totals = engine::FramePhases::Stop();
  double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();

  EXPECT_GE(Of(totals, Phase::Other), 2.0);
  EXPECT_GE(Of(totals, Phase::Crowd), 4.0);
  EXPECT_GE(Of(totals, Phase::TriggerSensing), 2.0);
  EXPECT_EQ(Of(totals, Phase::Contacts), 0.0);
  // The inner scope's time is not in the outer one's as well.
  EXPECT_LE(Sum(totals), wall);
  EXPECT_GE(Sum(totals), 8.0);

  // Stopped: scopes take nothing until the next start, which begins from zero.
  {
    Scope crowd(Phase::Crowd);
    Nap();
  }
  EXPECT_EQ(engine::FramePhases::Stop(), totals);
  engine::FramePhases::Start();
  EXPECT_LT(Sum(engine::FramePhases::Stop()), 2.0);
}

TEST(FramePhases, ATickFilesItsComponentsUpdatesAsGameTime) {
  engine::World world;
  world.CreateGameObject("slow").AddComponent<SlowUpdate>();
  world.Tick(0.02f);  // its Start
  engine::FramePhases::Start();
  world.Tick(0.02f);
  auto totals = engine::FramePhases::Stop();
  EXPECT_GE(Of(totals, Phase::GameComponents), 2.0);
  EXPECT_LT(Of(totals, Phase::Other), Of(totals, Phase::GameComponents));
}

}  // namespace
