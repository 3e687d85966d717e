// The interstitial request: its gates, its rewarded stand-in, clicks, the idle timer and the
// banner.
#include "monetisation/AdsWorld.h"
#include "platform/core/Log.h"

namespace montest {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// One request and its expected outcome. Every refused row below breaks a single gate and meets the
// others, so a failing row names the gate that stopped working.
struct Gate {
  const char* name;
  int levelsFinished;
  int noAds;
  // Added to the clock in one jump after start-up. Frames do not move that clock, so this is
  // exactly the time the cool-down sees.
  milliseconds sinceStart;
  bool asks;  // goes on to its events
};

class InterstitialGate : public AdsWorld, public ::testing::WithParamInterface<Gate> {};

TEST_P(InterstitialGate, AsksOnlyPastEveryGate) {
  const Gate& g = GetParam();
  // Stored before the managers exist, so the flag is in place for start-up as well as for the
  // request.
  engine::PlayerPrefs::SetInt("NoAds", g.noAds);
  Build(g.levelsFinished);
  StartUp();
  clock->Advance(g.sinceStart);
  // Whatever start-up reported is left out, so the checks see only the events of this request.
  size_t before = EventCount();
  manager->ShowInterstitianAddddd();
  if (!g.asks) {
    // A gate refuses before anything is reported: not even a "video_ads_available" event with a
    // failed result appears.
    EXPECT_EQ(EventCount(), before);
    EXPECT_TRUE(ads().shown().empty());
    return;
  }
  // There is no "video_ads_watch" line yet, because no frame runs after the request and the advert
  // is still on screen.
  EXPECT_EQ(AdEvents(before), (Lines{"video_ads_available interstitial continue_play success",
                                     "video_ads_started interstitial continue_play start"}));
  ASSERT_EQ(ads().shown().size(), 1u);
  EXPECT_EQ(ads().shown()[0].kind, engine::sdk::AdKind::Interstitial);
}

// The cool-down must be strictly exceeded: 30000 ms is refused and 30001 ms passes, with one
// finished level and no NoAds flag in both rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialGate,
    ::testing::Values(Gate{"NoLevelFinished", 0, 0, milliseconds(60000), false},
                      Gate{"NoAdsStored", 2, 1, milliseconds(60000), false},
                      Gate{"ExactlyThirtySeconds", 1, 0, milliseconds(30000), false},
                      Gate{"JustPastThirtySeconds", 1, 0, milliseconds(30001), true}),
    [](const auto& instance) { return std::string(instance.param.name); });

// WatchToEnd runs frames but leaves the wall clock alone. The second request therefore comes zero
// seconds after the close and is refused, although 31 s had passed since start-up. Another 31 s
// opens the gate again, which makes two adverts in total.
TEST_F(AdsWorld, CoolDownRestartsWhenAnAdvertCloses) {
  Build(1);
  StartUp();
  clock->Advance(seconds(31));
  manager->ShowInterstitianAddddd();
  WatchToEnd();
  size_t before = EventCount();
  manager->ShowInterstitianAddddd();
  EXPECT_EQ(EventCount(), before);
  clock->Advance(seconds(31));
  manager->ShowInterstitianAddddd();
  EXPECT_EQ(ads().shown().size(), 2u);
}

TEST_F(AdsWorld, MissingInterstitialIsReplacedByAVideoThatGrantsNothing) {
  auto behaviour = *engine::sdk::AdsBehaviour::FromMode("rewarded-only");
  Build(1, behaviour);
  StartUp();
  bool granted = false;
  Utility::RewardController::ShowReward("revive", [&] { granted = true; });
  WatchToEnd();  // the revive video, so a stale action cannot leak into the next request
  ASSERT_TRUE(granted);
  granted = false;
  clock->Advance(seconds(31));
  size_t before = EventCount();
  manager->ShowInterstitianAddddd();
  WatchToEnd();
  EXPECT_EQ(AdEvents(before), (Lines{"video_ads_available interstitial continue_play not_aviable",
                                     "video_ads_available rewarded continue_play_r success",
                                     "video_ads_started rewarded continue_play_r start",
                                     "video_ads_watch rewarded continue_play_r watched"}));
  EXPECT_FALSE(granted);
  // The last record is the one to check, since the first belongs to the revive video.
  EXPECT_EQ(ads().shown().back().kind, engine::sdk::AdKind::Rewarded);
}

TEST_F(AdsWorld, ClickMarksOnlyThatInterstitial) {
  Build(1);
  StartUp();
  clock->Advance(seconds(31));
  manager->ShowInterstitianAddddd();
  // Gives the advert frames to come up, so that the click has something on screen to land on.
  Frames(2);
  ads().ClickShowing();
  WatchToEnd();
  clock->Advance(seconds(31));
  manager->ShowInterstitianAddddd();
  WatchToEnd();
  Lines watches;
  for (const auto& line : AdEvents())
    if (line.starts_with("video_ads_watch")) watches.push_back(line);
  // A click changes the result of its own advert from "watched" to "clicked". The second advert
  // reads "watched", so the mark must be cleared between adverts.
  EXPECT_EQ(watches, (Lines{"video_ads_watch interstitial continue_play clicked",
                            "video_ads_watch interstitial continue_play watched"}));
}

// One finished level and 120 s on the clock satisfy the interstitial gates, so only the untouched
// AFKTimer can explain why 100 s without input show nothing.
TEST_F(AdsWorld, IdleTimerOffByDefault) {
  Build(1);
  StartUp();
  clock->Advance(seconds(120));
  Seconds(100);
  EXPECT_TRUE(ads().shown().empty());
}

TEST_F(AdsWorld, IdleTimerCountsUnscaledTimeAndAHeldPointerResetsIt) {
  Build(1);
  manager->AFKTimer = 10;
  StartUp();
  // Takes the cool-down out of play, so the idle count alone decides when the advert appears.
  clock->Advance(seconds(60));
  engine::Time::SetTimeScale(0);  // a pause does not stop the idle count
  Seconds(6);
  world.input().PointerDown({500, 500});
  // The pointer has to stay down across a frame for the idle count to notice it.
  Frames(1);
  world.input().PointerUp();
  // Six seconds before the touch and six after make 12, which would pass the limit of 10 had the
  // touch not reset the count. The further 4.5 s bring the count since the touch to about 10.5,
  // and the advert shows.
  Seconds(6);
  EXPECT_TRUE(ads().shown().empty()) << "the touch restarted the count";
  Seconds(4.5f);
  EXPECT_EQ(ads().shown().size(), 1u);
}

TEST_F(AdsWorld, IdleRequestRefusedWaitsAFullPeriod) {
  Build(0);  // no level finished: every request is refused
  manager->AFKTimer = 5;
  StartUp();
  Seconds(5.1f);
  // The count reaches 5, the request is refused, and the count starts again from zero instead of
  // asking on the next frame. Just over one period has run, so only a small remainder is left.
  EXPECT_NEAR(manager->_afkTImer, 0, 0.3f);
}

TEST_F(AdsWorld, BannerIsBuiltHiddenAndNoAdsKeepsItHidden) {
  Build(1);
  StartUp();
  const auto* banner = ads().banner("banner-unit");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->visible);
  EXPECT_EQ(banner->position, engine::sdk::BannerPosition::BottomCenter);
  EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(banner->backgroundColor, (engine::Color{0, 0, 0, 1}));
  engine::PlayerPrefs::SetInt("NoAds", 1);
  manager->ShowBanned();
  // NoAds is read on each call to ShowBanned. Stored as 1 it leaves the banner hidden; once it is
  // back to 0, the next call shows the same banner.
  EXPECT_FALSE(ads().banner("banner-unit")->visible);
  engine::PlayerPrefs::SetInt("NoAds", 0);
  manager->ShowBanned();
  EXPECT_TRUE(ads().banner("banner-unit")->visible);
}

TEST_F(AdsWorld, ABannerAskedForBeforeTheSdkMadeItShowsOnceItIsMade) {
  Build(1);
  // The capture starts before the early request, so a complaint logged by the request itself would
  // be counted too.
  engine::Log::Capture log;
  manager->ShowBanned();  // the game manager's start, before the SDK's start-up notification
  EXPECT_EQ(ads().banner("banner-unit"), nullptr);
  StartUp();
  ASSERT_NE(ads().banner("banner-unit"), nullptr);
  EXPECT_TRUE(ads().banner("banner-unit")->visible);
  EXPECT_EQ(log.Count("never created"), 0);
}

TEST_F(AdsWorld, AKeptBannerRequestStillHonoursNoAds) {
  Build(1);
  manager->ShowBanned();
  // The flag changes between the request and the banner's creation, so it must be checked again
  // when the kept request is carried out, not only when it is made.
  engine::PlayerPrefs::SetInt("NoAds", 1);  // bought before the SDK made the banner
  StartUp();
  ASSERT_NE(ads().banner("banner-unit"), nullptr);
  EXPECT_FALSE(ads().banner("banner-unit")->visible);
}

// Only the latest wish counts: hiding cancels the kept request, so the banner is still created at
// start-up but stays hidden.
TEST_F(AdsWorld, AHideBeforeTheSdkMadeTheBannerDropsTheKeptRequest) {
  Build(1);
  engine::Log::Capture log;
  manager->ShowBanned();
  manager->HideBanned();
  StartUp();
  ASSERT_NE(ads().banner("banner-unit"), nullptr);
  EXPECT_FALSE(ads().banner("banner-unit")->visible);
  EXPECT_EQ(log.Count("never created"), 0);
}

TEST_F(AdsWorld, SdkThatCannotStartIsLoggedWithoutItsKey) {
  engine::sdk::AdsBehaviour behaviour;
  behaviour.initFails = true;
  // Opened before Build, so the log of the whole start-up is searched for the key that Build puts
  // on the manager.
  engine::Log::Capture log;
  Build(1, behaviour);
  StartUp();
  EXPECT_EQ(log.Count("ads SDK did not start"), 1);
  EXPECT_EQ(log.Count("secret-sdk-key"), 0);
  bool granted = false;
  Utility::RewardController::ShowReward("revive", [&] { granted = true; });
  // With no SDK a reward request still runs its full course: it tries the video, then the
  // interstitial under "revive_i", reports both as missing and grants nothing.
  EXPECT_EQ(AdEvents(), (Lines{"video_ads_available rewarded revive not_aviable",
                               "video_ads_available interstitial revive_i not_aviable"}));
  EXPECT_FALSE(granted);
}

}  // namespace
}  // namespace montest
