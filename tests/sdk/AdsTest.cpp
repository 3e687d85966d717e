// Scenarios for the simulated ads SDK: notifications arrive at the routine step of a later
// frame and in order; each failure mode of the behaviour shows up as the game would see it.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Behaviour.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/StateDump.h"
#include "sdk/AdsProbe.h"

using namespace engine;
using namespace engine::sdk;
using namespace sdktest;

TEST(Ads, NotificationsArriveAtTheNextFramesRoutineStepNeverInsideTheCall) {
  AdsProbe p;
  p.ads.SetSdkKey("key");
  p.ads.Initialize();
  EXPECT_TRUE(p.log.empty()) << "nothing inside the call";
  EXPECT_FALSE(p.ads.IsInitialized());
  p.Frames(1);
  EXPECT_EQ(p.log, Lines{"1 sdk initialised"});
  EXPECT_TRUE(p.ads.IsInitialized());

  p.ads.LoadInterstitial(kInter);
  // Asked before a frame has run: a load changes readiness together with its notification, not
  // inside the call.
  EXPECT_FALSE(p.ads.IsInterstitialReady(kInter)) << "ready only with its notification";
  p.Frames(1);
  EXPECT_TRUE(p.ads.IsInterstitialReady(kInter));
  EXPECT_FALSE(p.ads.IsRewardedAdReady(kInter)) << "an interstitial unit is not a rewarded one";
  EXPECT_EQ(p.log.back(), "2 inter loaded");
}

TEST(Ads, ACallMadeDuringAFramesUpdateIsAnsweredInTheFollowingFrame) {
  struct Caller : Behaviour {
    std::function<void()> call;
    void Update() override {
      // The exchange empties call before running it, so the request is made once, however many
      // frames follow.
      if (call) std::exchange(call, nullptr)();
    }
  };
  AdsProbe p;
  p.StartAndLoad();
  p.ads.ShowInterstitial(kInter, "p");
  // An interstitial runs for 5 s, or 300 frames, so 400 leave it finished and its unit in need of
  // a new load.
  p.Frames(400);  // the advert has ended; the unit is empty again
  p.log.clear();
  p.world.CreateGameObject("caller").AddComponent<Caller>().call = [&] {
    p.ads.LoadInterstitial(kInter);
  };
  // The next frame (+1) makes the request in its update, when its routine step is already over, so
  // the answer can come no sooner than the frame after (+2).
  std::string next = std::to_string(Time::frameCount() + 2);
  p.Frames(1);
  EXPECT_TRUE(p.log.empty()) << "loaded in this frame's update, after its routine step";
  p.Frames(1);
  EXPECT_EQ(p.log, Lines{next + " inter loaded"});
}

TEST(Ads, AnInterstitialIsDisplayedThenHiddenAfterFiveUnscaledSeconds) {
  AdsProbe p;
  p.StartAndLoad();
  Time::SetTimeScale(0);  // a paused game still sees the advert end
  p.ads.ShowInterstitial(kInter, "continue_play");
  EXPECT_FALSE(p.ads.IsInterstitialReady(kInter)) << "an advert is shown once";
  ASSERT_NE(p.ads.showing(), nullptr);
  EXPECT_EQ(p.ads.showing()->placement, "continue_play");
  p.Frames(1);
  EXPECT_EQ(p.log, (Lines{"3 inter displayed continue_play", "3 inter revenue"}));
  // With the frame before, 241 frames or about 4.02 s have passed since the show, which leaves
  // about 0.98 s.
  p.Frames(60 * 4);
  EXPECT_NEAR(p.ads.timeLeft(), 1.0f, 0.02f);
  EXPECT_EQ(p.log.size(), 2u);
  p.Frames(61);
  EXPECT_EQ(p.log.back(), "302 inter hidden") << "5 s after the show at the end of frame 2";
  EXPECT_EQ(p.ads.showing(), nullptr);
  EXPECT_EQ(p.lastResult(), "completed");
}

TEST(Ads, ARewardedVideoWatchedToTheEndPaysBeforeItIsHidden) {
  AdsProbe p;
  p.StartAndLoad();
  p.ads.ShowRewardedAd(kReward, "revive");
  // The show starts at the end of frame 2 and lasts 300 frames, so it ends in frame 302; 301
  // frames reach just past that. Reward and hidden fall in the same frame, so only the order of
  // the log lines shows which came first.
  p.Frames(301);
  EXPECT_EQ(p.log, (Lines{"3 reward displayed revive", "3 reward revenue", "302 reward reward",
                          "302 reward hidden"}));
  EXPECT_EQ(p.lastResult(), "rewarded");
}

namespace {
// One row of the table: how the SDK is set up, what the game does, how many frames then run, and
// the exact log that must result. The frame numbers in expected depend on preload, because the
// loads take up one more frame before the action.
struct FailureCase {
  const char* name;
  std::function<void(AdsBehaviour&)> behaviour;
  bool preload;  // both kinds loaded before the behaviour applies (actions at frame 3, else 2)
  std::function<void(AdsProbe&)> act;
  int frames;
  Lines expected;
  const char* result;  // of the last advert shown, "" for none
};

void ShowReward(AdsProbe& p) { p.ads.ShowRewardedAd(kReward, "revive"); }
void LoadBoth(AdsProbe& p) {
  p.ads.LoadInterstitial(kInter);
  p.ads.LoadRewardedAd(kReward);
}
// Dereferences the parsed result directly, so m has to be one of the accepted mode names.
AdsBehaviour Mode(const char* m) { return *AdsBehaviour::FromMode(m); }
}  // namespace

// The early close falls in frame 152, which is 2 plus 150, halfway through the video. That case
// still runs to frame 302, where a full viewing would have paid, to show that no reward arrives
// late.
TEST(Ads, EachFailureModeShowsAsTheGameSeesIt) {
  const FailureCase cases[] = {
      {"no fill",
       [](AdsBehaviour& b) { b = Mode("none"); },
       false,
       LoadBoth,
       1,
       {"2 inter load failed 204", "2 reward load failed 204"},
       ""},
      {"interstitials only",
       [](AdsBehaviour& b) { b = Mode("interstitial-only"); },
       false,
       LoadBoth,
       1,
       {"2 inter loaded", "2 reward load failed 204"},
       ""},
      {"rewarded only",
       [](AdsBehaviour& b) { b = Mode("rewarded-only"); },
       false,
       LoadBoth,
       1,
       {"2 inter load failed 204", "2 reward loaded"},
       ""},
      {"display failure",
       [](AdsBehaviour& b) { b.displayFails = true; },
       true,
       ShowReward,
       1,
       {"3 reward display failed -4205"},
       "display_failed"},
      {"closed before the reward",
       [](AdsBehaviour& b) { b.closeBeforeReward = true; },
       true,
       ShowReward,
       300,
       {"3 reward displayed revive", "3 reward revenue", "152 reward hidden"},
       "closed_before_reward"},
      {"clicked",
       [](AdsBehaviour& b) { b.clickAds = true; },
       true,
       [](AdsProbe& p) { p.ads.ShowInterstitial(kInter, "x"); },
       1,
       {"3 inter displayed x", "3 inter revenue", "3 inter clicked"},
       "showing"},
      {"showing what is no longer loaded",
       [](AdsBehaviour&) {},
       true,
       [](AdsProbe& p) {
         p.ads.ShowInterstitial(kInter, "a");
         // Closing the first advert clears the screen, so the second show fails because the unit
         // is used up (-24) and not because another advert is up (-23).
         p.ads.CloseShowing();
         p.ads.ShowInterstitial(kInter, "b");
       },
       1,
       {"3 inter displayed a", "3 inter revenue", "3 inter hidden", "3 inter display failed -24"},
       "display_failed"},
      {"one advert at a time",
       [](AdsBehaviour&) {},
       true,
       [](AdsProbe& p) {
         p.ads.ShowInterstitial(kInter, "a");
         // The rewarded unit is loaded, so the interstitial still on screen is the only thing in
         // its way. The expected result belongs to this second, refused show.
         p.ads.ShowRewardedAd(kReward, "b");
       },
       1,
       {"3 inter displayed a", "3 inter revenue", "3 reward display failed -23"},
       "display_failed"},
  };
  for (const FailureCase& c : cases) {
    AdsBehaviour b;
    c.behaviour(b);
    // The behaviour is in force from construction, so it also covers the loads in StartAndLoad.
    // The preload rows change only how an advert is shown, which lets those loads succeed.
    AdsProbe p(b);
    if (c.preload) {
      p.StartAndLoad();
    } else {
      p.ads.SetSdkKey("key");
      p.ads.Initialize();
      p.Frames(1);
      // Drops the start notification, so that both branches begin the action with an empty log.
      p.log.clear();
    }
    c.act(p);
    p.Frames(c.frames);
    EXPECT_EQ(p.log, c.expected) << c.name;
    EXPECT_EQ(p.lastResult(), c.result) << c.name;
  }
}

TEST(Ads, TheFirstLoadFailuresAreFollowedByAFillAndTheDelayIsUnscaled) {
  AdsBehaviour b;
  b.loadFailures = 2;
  // Half a second is 30 frames. A load requested at the end of frame 1 is answered in frame 31:
  // still open after 29 frames, settled after 31. The rounds start at frames 1, 32 and 63, which
  // gives answers at 31, 62 and 93.
  b.fillDelay = 0.5f;
  AdsProbe p(b);
  p.ads.SetSdkKey("key");
  p.ads.Initialize();
  p.Frames(1);
  // Scaled time stands still from here on, so the delays can only run out on unscaled time.
  Time::SetTimeScale(0);
  for (int attempt = 0; attempt < 3; ++attempt) {
    p.ads.LoadRewardedAd(kReward);
    p.Frames(29);
    EXPECT_FALSE(p.ads.IsRewardedAdReady(kReward));
    p.Frames(2);
  }
  EXPECT_EQ(p.log, (Lines{"1 sdk initialised", "31 reward load failed 204",
                          "62 reward load failed 204", "93 reward loaded"}));
  EXPECT_TRUE(p.ads.IsRewardedAdReady(kReward));
}

TEST(Ads, LoadingBeforeStartFailsAndAFailingStartThrows) {
  AdsBehaviour b;
  b.initFails = true;
  AdsProbe p(b);
  EXPECT_THROW(p.ads.Initialize(), std::runtime_error);
  // A load without a started SDK does not throw. It is answered like any other, by a notification
  // in the next frame, here with code -1.
  p.ads.LoadInterstitial(kInter);
  // The second frame gives a stray start or load notification the chance to show up in the log.
  p.Frames(2);
  EXPECT_EQ(p.log, Lines{"1 inter load failed -1"});
  EXPECT_FALSE(p.ads.IsInterstitialReady(kInter));
  EXPECT_FALSE(p.ads.IsInitialized());
}

TEST(Ads, TheWindowClosesAdvertsAndOnlyAWatchedVideoPays) {
  AdsBehaviour b;
  b.autoClose = false;
  AdsProbe p(b);
  p.StartAndLoad();
  p.ads.ShowRewardedAd(kReward, "revive");
  // The show began at the end of frame 2, so 2 s of the 5 s have passed and 3 s are left. Closing
  // now counts as leaving early.
  p.Frames(120);
  EXPECT_NEAR(p.ads.timeLeft(), 3.0f, 0.02f);
  p.ads.CloseShowing();
  EXPECT_EQ(p.ads.showing(), nullptr) << "the panel goes at once";
  p.Frames(1);
  EXPECT_EQ(p.log.back(), "123 reward hidden");
  // A reward would carry the same frame number as the hidden line, so this exact text is the one
  // to look for.
  EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "123 reward reward"), 0);
  EXPECT_EQ(p.lastResult(), "closed_before_reward");

  p.ads.LoadRewardedAd(kReward);
  p.Frames(1);
  p.ads.ShowRewardedAd(kReward, "chest");
  // Well past the 5 s, so the time left stays at 0 instead of going negative, and the advert waits
  // for CloseShowing. Shown at frame 124, it is closed at 524 and pays in 525, one line before
  // hidden.
  p.Frames(400);
  ASSERT_NE(p.ads.showing(), nullptr) << "without auto close it stays until closed";
  EXPECT_EQ(p.ads.timeLeft(), 0.0f);
  p.ads.CloseShowing();
  p.Frames(1);
  EXPECT_EQ(p.log[p.log.size() - 2], "525 reward reward");
  EXPECT_EQ(p.lastResult(), "rewarded");
}

TEST(Ads, AModeFromTheCommandLineIsCheckedAndABadOneChangesNothing) {
  AdsProbe p;
  // An empty result means the mode was accepted; otherwise it holds a message that names the bad
  // value and lists the valid ones.
  EXPECT_EQ(p.ads.SetMode("rewarded-only"), std::nullopt);
  EXPECT_FALSE(p.ads.behaviour().fillInterstitial);
  auto error = p.ads.SetMode("sometimes");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("'sometimes'"), std::string::npos) << *error;
  EXPECT_NE(error->find("fill, none, interstitial-only or rewarded-only"), std::string::npos);
  // Still the rewarded-only setting from the first call: a refused mode neither resets the
  // behaviour nor applies part of it.
  EXPECT_FALSE(p.ads.behaviour().fillInterstitial) << "unchanged";
  EXPECT_TRUE(p.ads.behaviour().fillRewarded);
}

TEST(Ads, TheBannerStaysInvisibleUntilShownAndKeepsItsSettings) {
  AdsProbe p;
  p.ads.CreateBanner("banner", BannerPosition::BottomCenter);
  p.ads.SetBannerExtraParameter("banner", "adaptive_banner", "true");
  p.ads.SetBannerBackgroundColor("banner", Color::black());
  // Looked up once and read again after each call below, so it has to point at the SDK's live
  // record and not at a snapshot.
  const Ads::Banner* banner = p.ads.banner("banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->visible);
  EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(banner->backgroundColor, Color::black());
  p.ads.ShowBanner("banner");
  EXPECT_TRUE(banner->visible);
  p.ads.HideBanner("banner");
  EXPECT_FALSE(banner->visible);
  EXPECT_EQ(p.ads.banner("other"), nullptr);
}

TEST(Ads, EveryShowIsRecordedForDumps) {
  RegisterEngineComponents();
  AdsProbe p;
  p.StartAndLoad();
  p.ads.ShowInterstitial(kInter, "continue_play");
  // Runs to frame 303, one past the end of the advert, so its entry has gone from "showing" to
  // "completed" before the second show.
  p.Frames(301);
  p.ads.ShowInterstitial(kInter, "again");  // used up: not ready
  // No frame runs after the refused show, so its result must be recorded inside the call, even
  // though its notification would come a frame later.
  nlohmann::json ads = StateDump::Make(p.world)["ads"];
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[0]["kind"], "interstitial");
  EXPECT_EQ(ads[0]["placement"], "continue_play");
  EXPECT_EQ(ads[0]["result"], "completed");
  EXPECT_EQ(ads[1]["placement"], "again");
  EXPECT_EQ(ads[1]["result"], "display_failed");
}
