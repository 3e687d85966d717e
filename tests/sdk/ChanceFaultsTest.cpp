// Faults by chance: a repeated notification carries the show it repeats and comes later by
// the set delay; the chance faults follow the SDK's seed, so a seed replays its faults.
#include <gtest/gtest.h>

#include <algorithm>

#include "sdk/AdsProbe.h"

using namespace engine::sdk;
using namespace sdktest;

namespace {
/// "<frame> reward <showId>" for every reward notification.
struct RewardLog {
  Lines lines;
  explicit RewardLog(AdsProbe& p) {
    p.ads.rewarded.onReceivedReward.AddListener([this](const AdInfo& i, const AdReward&) {
      lines.push_back(std::to_string(engine::Time::frameCount()) + " reward " +
                      std::to_string(i.showId));
    });
  }
};

/// The results of `shows` rewarded videos, each loaded and shown in turn.
std::vector<std::string> Results(const AdsBehaviour& b, int shows) {
  AdsProbe p(b);
  p.StartAndLoad();
  std::vector<std::string> out;
  for (int i = 0; i < shows; ++i) {
    p.ads.LoadRewardedAd(kReward);
    p.Frames(2);
    p.ads.ShowRewardedAd(kReward, "unit");
    p.Frames(60 * 6);
    out.push_back(p.lastResult());
  }
  return out;
}
}  // namespace

TEST(AdsChanceFaults, ARepeatedRewardComesLaterWithTheShowItRepeats) {
  AdsBehaviour b;
  b.duplicateChance = 1;
  b.duplicateDelay = 1.0f;  // 60 frames
  AdsProbe p(b);
  RewardLog rewards(p);
  p.StartAndLoad();
  p.ads.ShowRewardedAd(kReward, "revive");
  p.ads.LoadRewardedAd(kReward);
  p.Frames(301);
  p.ads.ShowRewardedAd(kReward, "unit");  // loaded again meanwhile
  p.Frames(400);
  EXPECT_EQ(rewards.lines, (Lines{"302 reward 1", "362 reward 1", "603 reward 2", "663 reward 2"}));
  EXPECT_EQ(p.ads.shown().size(), 2u) << "a repeat is a notification, not another show";
}

TEST(AdsChanceFaults, ChancesFollowTheSeed) {
  AdsBehaviour b;
  b.displayFailChance = 0.3f;
  b.closeEarlyChance = 0.3f;
  b.faultSeed = 7;
  auto first = Results(b, 12);
  EXPECT_EQ(Results(b, 12), first) << "the same seed, the same faults";
  for (const char* r : {"rewarded", "closed_before_reward", "display_failed"})
    EXPECT_NE(std::count(first.begin(), first.end(), r), 0) << r;
  b.faultSeed = 8;
  EXPECT_NE(Results(b, 12), first);
  b.displayFailChance = b.closeEarlyChance = 0;
  EXPECT_EQ(Results(b, 3), (std::vector<std::string>(3, "rewarded"))) << "no chance, no fault";
}

TEST(AdsChanceFaults, ALoadFailsByChanceWithNoFill) {
  AdsBehaviour b;
  b.loadFailChance = 1;
  AdsProbe p(b);
  p.ads.SetSdkKey("key");
  p.ads.Initialize();
  p.Frames(1);
  p.ads.LoadRewardedAd(kReward);
  p.Frames(2);
  EXPECT_EQ(p.log, (Lines{"1 sdk initialised", "2 reward load failed 204"}));
  EXPECT_FALSE(p.ads.IsRewardedAdReady(kReward));
}
