// A reward notification the SDK delivers twice pays one request once: a repeat arriving after
// the next request does not pay that request, whose own video may be closed unpaid.
#include "monetisation/AdsWorld.h"

namespace montest {
namespace {

engine::sdk::AdsBehaviour Repeating(float delay) {
  engine::sdk::AdsBehaviour b;
  b.duplicateChance = 1;
  b.duplicateDelay = delay;
  return b;
}

TEST_F(AdsWorld, ARewardRepeatedAtOncePaysOnce) {
  Build(0, Repeating(0));
  StartUp();
  int granted = 0;
  Utility::RewardController::ShowReward("revive", [&] { ++granted; });
  WatchToEnd();
  Frames(5);
  EXPECT_EQ(granted, 1);
}

TEST_F(AdsWorld, ALateRepeatDoesNotPayTheNextRequest) {
  Build(0, Repeating(3.0f));
  StartUp();
  int first = 0, second = 0;
  Utility::RewardController::ShowReward("revive", [&] { ++first; });
  WatchToEnd();  // paid; its repeat is due 3 s later
  Frames(5);     // the video loads again
  Utility::RewardController::ShowReward("unit", [&] { ++second; });
  ASSERT_NE(ads().showing(), nullptr);
  Seconds(3.5f);         // the repeat arrives while the second video plays
  ads().CloseShowing();  // the viewer gives up: this video pays nothing
  Seconds(5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(Utility::RewardController::HasPendingReward());
}

TEST_F(AdsWorld, AVideoStillOpenPaysTheRequestThatReplacedItsOwn) {
  Build(0, *engine::sdk::AdsBehaviour::FromMode("rewarded-only"));
  StartUp();
  std::string ran;
  Utility::RewardController::ShowReward("random_hat", [&] { ran += "hat"; });
  Frames(2);
  Utility::RewardController::ShowReward("random_skin", [&] { ran += "skin"; });  // no video left
  WatchToEnd();
  EXPECT_EQ(ran, "skin");
}

}  // namespace
}  // namespace montest
