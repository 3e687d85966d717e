// Scenarios for the simulated social SDK: start-up with its completion in a later frame,
// hide/show notifications, and app activations.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "platform/sdk/Social.h"
#include "support/WorldTest.h"

using namespace engine;
using namespace engine::sdk;
using support::kFrameTime;

// Follows the social SDK from Init through world ticks to the callbacks it makes. Init and
// NotifyGameShown only queue work; the callbacks run during a later Tick, so each check comes in
// pairs, before and after one. The owner given to Init bounds the life of the hide/show listener.
TEST(Social, InitCompletesInTheNextFrameAndHideShowReachesTheGame) {
  World world;
  Social& social = Social::Of(world);
  auto& owner = world.CreateGameObject("FB").AddComponent<Behaviour>();
  std::vector<std::string> log;
  social.Init(
      &owner, [&] { log.push_back(social.IsInitialized() ? "ready" : "not ready"); },
      [&](bool shown) { log.push_back(shown ? "shown" : "hidden"); });
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(social.IsInitialized());
  world.Tick(kFrameTime);
  EXPECT_EQ(log, std::vector<std::string>{"ready"});
  social.ActivateApp();
  EXPECT_EQ(social.activationCount(), 1);

  social.NotifyGameShown(false);
  social.NotifyGameShown(true);
  // The log still holds just "ready"; the tick below delivers both notices in the order they were
  // made.
  EXPECT_EQ(log.size(), 1u) << "delivered at the routine step, not inside the call";
  world.Tick(kFrameTime);
  EXPECT_EQ(log, (std::vector<std::string>{"ready", "hidden", "shown"}));

  world.Destroy(owner.gameObject());
  // This tick lets the destruction take effect before the next notification is made.
  world.Tick(kFrameTime);
  social.NotifyGameShown(false);
  world.Tick(kFrameTime);
  EXPECT_EQ(log.size(), 3u) << "a destroyed owner's listener is dropped";
}

TEST(Social, AFailedStartCompletesWithoutInitialisingAndALaterInitBringsItsOwnCompletion) {
  World world;
  Social& social = Social::Of(world);
  int completions = 0;
  social.SetInitSucceeds(false);
  // Neither an owner nor a hide/show listener is required. The completion runs even when the start
  // fails, so a caller has to ask IsInitialized for the outcome.
  social.Init(
      nullptr, [&] { ++completions; }, nullptr);
  world.Tick(kFrameTime);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(social.IsInitialized());

  social.SetInitSucceeds(true);
  int second = 0;
  social.Init(
      nullptr, [&] { ++second; }, nullptr);
  world.Tick(kFrameTime);
  // The count stays at 1 from the failed start, while the new completion has its own counter.
  EXPECT_EQ(completions, 1) << "the first completion is not called again";
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(social.IsInitialized());
}
