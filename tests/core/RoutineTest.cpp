// Scenarios for routines, timed calls and the time scale.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using engine::NextFrame;
using engine::Routine;
using engine::Time;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::World;

namespace {
// Starts routines, timed calls and posts in a fresh World, then steps it by hand and checks what
// has run after a known number of frames. StartCoroutine runs a body up to its first wait; later
// ticks resume it when that wait is over, and the Owner routines note their progress in a log
// inside the component. Most waits are given in seconds and most ticks last 0.1 s, so the expected
// frame is simple arithmetic. The time scale is set through static calls on Time rather than on a
// world, so it also affects whatever runs after the change.
constexpr float kStep = 0.1f;

struct Owner : engine::Behaviour {
  std::vector<std::string> log;

  Routine Frames() {
    log.push_back("frames:begin");
    co_await NextFrame();
    log.push_back("frames:" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    log.push_back("frames:" + std::to_string(Time::frameCount()));
  }
  Routine Scaled(float s) {
    co_await WaitForSeconds(s);
    log.push_back("scaled");
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime(s);
    log.push_back("realtime");
  }
  Routine Inner() {
    co_await WaitForSeconds(0.3f);
    log.push_back("inner");
  }
  Routine Outer() {
    log.push_back("outer:begin");
    // Awaits the handle of a routine that was started on its own, so Outer resumes after Inner has
    // finished.
    co_await StartCoroutine(Inner());
    log.push_back("outer:end");
  }
  // Has no end of its own, so tests can tell that something else ended it: the owner's destruction
  // or StopCoroutine.
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
};

void TickFrames(World& w, int n, float dt = kStep) {
  for (int i = 0; i < n; ++i) w.Tick(dt);
}
}  // namespace

TEST(Routine, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
  World world;
  auto& o = world.CreateGameObject("o").AddComponent<Owner>();
  o.StartCoroutine(o.Frames());
  EXPECT_EQ(o.log, (std::vector<std::string>{"frames:begin"}));
  TickFrames(world, 3);
  // Three ticks but two waits: the routine finishes in the second frame and the third adds
  // nothing.
  EXPECT_EQ(o.log, (std::vector<std::string>{"frames:begin", "frames:1", "frames:2"}));
}

TEST(Routine, ScaledWaitsStopWhileThePauseLastsRealtimeWaitsDoNot) {
  World world;
  auto& o = world.CreateGameObject("o").AddComponent<Owner>();
  Time::SetTimeScale(0);
  o.StartCoroutine(o.Scaled(0.5f));
  o.StartCoroutine(o.Realtime(0.5f));
  // Ten ticks are 1.0 s of real time, well past the 0.5 s wait, but 0 s of game time at scale 0.
  TickFrames(world, 10);
  EXPECT_EQ(o.log, (std::vector<std::string>{"realtime"}));
  Time::SetTimeScale(1);
  TickFrames(world, 4);
  EXPECT_EQ(o.log.size(), 1u) << "0.4 s of game time is not yet 0.5 s";
  TickFrames(world, 1);
  EXPECT_EQ(o.log, (std::vector<std::string>{"realtime", "scaled"}));
}

TEST(Routine, TimeScaleStretchesScaledWaits) {
  World world;
  auto& o = world.CreateGameObject("o").AddComponent<Owner>();
  Time::SetTimeScale(0.5f);
  o.StartCoroutine(o.Scaled(1.0f));
  // At half scale a tick adds 0.05 s of game time, so 19 ticks make 0.95 s of the 1.0 s wait.
  TickFrames(world, 19);
  EXPECT_TRUE(o.log.empty());
  // The wait is due at tick 20; the extra tick leaves room for rounding in the summed time.
  TickFrames(world, 2);
  EXPECT_EQ(o.log, (std::vector<std::string>{"scaled"}));
}

TEST(Routine, AwaitsAnotherRoutine) {
  World world;
  auto& o = world.CreateGameObject("o").AddComponent<Owner>();
  o.StartCoroutine(o.Outer());
  // 0.2 s have passed of Inner's 0.3 s; the next two ticks reach 0.4 s, and both routines end
  // within them.
  TickFrames(world, 2);
  EXPECT_EQ(o.log, (std::vector<std::string>{"outer:begin"}));
  TickFrames(world, 2);
  EXPECT_EQ(o.log, (std::vector<std::string>{"outer:begin", "inner", "outer:end"}));
}

TEST(Routine, EndsSilentlyWithItsOwnerButNotWhenSwitchedOff) {
  World world;
  auto& go = world.CreateGameObject("o");
  auto& o = go.AddComponent<Owner>();
  auto handle = o.StartCoroutine(o.Forever());
  // The vector lives inside the component, so it is read before the destruction; after that the
  // handle tells whether the routine has ended.
  std::vector<std::string>* log = &o.log;
  go.SetActive(false);
  TickFrames(world, 2);
  EXPECT_EQ(log->size(), 2u) << "switching off does not stop routines";
  world.Destroy(go);
  world.Tick(kStep);  // the routine still runs in the frame of the Destroy call
  // Destruction comes at the end of this frame, after the routine's step, so the handle reports
  // done from the next tick on.
  EXPECT_FALSE(handle.done());
  world.Tick(kStep);
  EXPECT_TRUE(handle.done());
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST(Routine, StopCoroutineEndsItBeforeItsNextStep) {
  World world;
  auto& o = world.CreateGameObject("o").AddComponent<Owner>();
  auto h = o.StartCoroutine(o.Forever());
  world.Tick(kStep);
  o.StopCoroutine(h);
  world.Tick(kStep);
  // The one entry comes from the tick before the stop.
  EXPECT_EQ(o.log.size(), 1u);
  EXPECT_TRUE(h.done());
}

TEST(Routine, InvokeCallsAMethodByNameAfterScaledSeconds) {
  struct Ads : engine::Behaviour {
    int loads = 0;
  };
  // Invoke finds its target by this string, so the entry has to be in the type's method table
  // before the call is made.
  engine::TypeOf<Ads>().methods["LoadInterstitial"] =
      [](engine::Component& c, const engine::CallArg&) { ++static_cast<Ads&>(c).loads; };
  World world;
  auto& ads = world.CreateGameObject("ads").AddComponent<Ads>();
  ads.Invoke("LoadInterstitial", 0.25f);
  EXPECT_TRUE(ads.IsInvoking("LoadInterstitial"));
  // 0.2 s is short of the 0.25 s delay; the third tick reaches 0.3 s. A single Invoke is then used
  // up, so IsInvoking turns false.
  TickFrames(world, 2);
  EXPECT_EQ(ads.loads, 0);
  TickFrames(world, 1);
  EXPECT_EQ(ads.loads, 1);
  EXPECT_FALSE(ads.IsInvoking("LoadInterstitial"));

  ads.InvokeRepeating("LoadInterstitial", 0.05f, 0.2f);  // at 0.35, 0.55, 0.75 s
  // These ticks run from 0.3 s to 0.8 s and cover three due times, which with the earlier call
  // makes 4.
  TickFrames(world, 5);
  EXPECT_EQ(ads.loads, 4);
  ads.CancelInvoke("LoadInterstitial");
  // Without the cancel, calls would fall due at 0.95 and 1.15 s within these five ticks.
  TickFrames(world, 5);
  EXPECT_EQ(ads.loads, 4);
}

TEST(Routine, DelayedDestroyWaitsScaledSeconds) {
  World world;
  auto& go = world.CreateGameObject("effect");
  engine::Ref<engine::GameObject> ref = &go;
  world.Destroy(go, 0.35f);
  // Three ticks make 0.3 s, short of 0.35 s; the fourth passes it, and the object is gone by the
  // end of that frame.
  TickFrames(world, 3);
  EXPECT_TRUE(ref);
  TickFrames(world, 1);
  EXPECT_FALSE(ref);
}

TEST(Routine, PostedNotificationsArriveAtTheNextRoutineStep) {
  World world;
  std::vector<int> got;
  world.scheduler().Post([&] {
    got.push_back(1);
    // Posted while the queue is being run, so it waits for the following tick; that is why 3
    // arrives a frame after 2.
    world.scheduler().Post([&] { got.push_back(3); });
  });
  world.scheduler().Post([&] { got.push_back(2); });
  EXPECT_TRUE(got.empty());
  world.Tick(kStep);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  world.Tick(kStep);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
}

TEST(Time, FixedStepsFollowScaledTimeAndDeltaIsCapped) {
  struct Counter : engine::Behaviour {
    int steps = 0;
    float seen = 0;
    void FixedUpdate() override {
      ++steps;
      // Inside FixedUpdate deltaTime is the fixed step, not the frame's length, which the check
      // for 0.02 below relies on.
      seen = Time::deltaTime();
    }
  };
  World world;
  auto& c = world.CreateGameObject("c").AddComponent<Counter>();
  world.Tick(1.0f / 60);  // starts
  c.steps = 0;
  TickFrames(world, 60, 1.0f / 60);
  // One second holds 50 steps of 0.02 s; the tolerance covers time left over from the first tick
  // and rounding.
  EXPECT_NEAR(c.steps, 50, 1) << "0.02 s steps over one second";
  EXPECT_FLOAT_EQ(c.seen, 0.02f);
  Time::SetTimeScale(0);
  c.steps = 0;
  TickFrames(world, 10, 1.0f / 60);
  EXPECT_EQ(c.steps, 0);
  Time::SetTimeScale(1);
  // A frame of 5 s is cut to the maximum in deltaTime, while the unscaled delta keeps its full
  // length.
  world.Tick(5.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
}
