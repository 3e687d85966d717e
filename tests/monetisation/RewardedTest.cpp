// Rewarded videos through the gateway: granted once, replaced by a later request, stood in
// for by an interstitial, retried loads, and the level reports.
#include "monetisation/AdsWorld.h"

namespace montest {
namespace {

using std::chrono::seconds;

// Requesting only stores the action; the SDK's reward report runs it and clears it. The order
// matters: clearing is what makes the direct GetReward call below harmless, so the counter stays
// at 1.
TEST_F(AdsWorld, WatchedVideoGrantsItsActionOnce) {
  Build(0);  // rewarded videos need no finished level
  StartUp();
  int granted = 0;
  Utility::RewardController::ShowReward("win_popup", [&] { ++granted; });
  EXPECT_EQ(granted, 0) << "granted only when the SDK reports the reward";
  WatchToEnd();
  EXPECT_EQ(granted, 1);
  EXPECT_FALSE(Utility::RewardController::HasPendingReward());
  Utility::RewardController::GetReward();  // a second report finds nothing
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(AdEvents(), (Lines{"video_ads_available rewarded win_popup success",
                               "video_ads_started rewarded win_popup start",
                               "video_ads_watch rewarded win_popup watched"}));
}

// Closing before the reward leaves the action stored rather than dropping it. It stays pending
// until a reward report runs it or a later request replaces it.
TEST_F(AdsWorld, VideoClosedEarlyGrantsNothing) {
  engine::sdk::AdsBehaviour behaviour;
  behaviour.closeBeforeReward = true;
  Build(0, behaviour);
  StartUp();
  bool granted = false;
  Utility::RewardController::ShowReward("revive", [&] { granted = true; });
  WatchToEnd();
  EXPECT_FALSE(granted);
  EXPECT_TRUE(Utility::RewardController::HasPendingReward());
}

// There is one slot for the pending action and its placement. The second request overwrites both
// while the first video is still up, so the hat action never runs and the reward goes to
// "random_skin".
TEST_F(AdsWorld, LaterRequestReplacesThePendingAction) {
  Build(0);
  StartUp();
  std::string ran;
  Utility::RewardController::ShowReward("random_hat", [&] { ran += "hat"; });
  Utility::RewardController::ShowReward("random_skin", [&] { ran += "skin"; });
  WatchToEnd();
  EXPECT_EQ(ran, "skin");
  EXPECT_EQ(Utility::RewardController::AwardPlacement(), "random_skin");
}

TEST_F(AdsWorld, InterstitialStandsInAndGrantsAtOnce) {
  engine::PlayerPrefs::SetInt("NoAds", 1);  // neither NoAds nor the cool-down apply here
  Build(0, *engine::sdk::AdsBehaviour::FromMode("interstitial-only"));
  StartUp();
  bool granted = false;
  Utility::RewardController::ShowReward("revive", [&] { granted = true; });
  // An interstitial has no reward report to wait for, so the action runs as soon as the advert is
  // shown.
  EXPECT_TRUE(granted) << "before the interstitial closes";
  WatchToEnd();
  EXPECT_EQ(AdEvents(), (Lines{"video_ads_available rewarded revive not_aviable",
                               "video_ads_available interstitial revive_i success",
                               "video_ads_started interstitial revive_i start",
                               "video_ads_watch interstitial revive_i watched"}));
}

// When neither kind is loaded, both attempts are reported and the action is neither run nor
// discarded. The extra second shows that it is not granted late either.
TEST_F(AdsWorld, NoAdvertAtAllKeepsTheActionPending) {
  Build(0, *engine::sdk::AdsBehaviour::FromMode("none"));
  StartUp();
  bool granted = false;
  Utility::RewardController::ShowReward("unit", [&] { granted = true; });
  Seconds(1);
  EXPECT_FALSE(granted);
  EXPECT_TRUE(Utility::RewardController::HasPendingReward());
  EXPECT_EQ(AdEvents(), (Lines{"video_ads_available rewarded unit not_aviable",
                               "video_ads_available interstitial unit_i not_aviable"}));
}

// A request without an action still plays its video and finishes normally, leaving nothing
// pending.
TEST_F(AdsWorld, EmptyActionIsValid) {
  Build(0);
  StartUp();
  Utility::RewardController::ShowReward("upgrade", nullptr);
  WatchToEnd();
  EXPECT_FALSE(Utility::RewardController::HasPendingReward());
  EXPECT_EQ(ads().shown().size(), 1u);
}

// The delay is two to the power of the attempt, with the exponent held at 6: attempt 3 gives 8 s,
// attempt 6 gives 64 s, and attempts 7 and 40 stay at 64 s.
TEST(RetryDelay, DoublesUpToSixtyFourSeconds) {
  const std::vector<std::pair<int, float>> cases = {{1, 2},  {2, 4},  {3, 8},  {4, 16},
                                                    {5, 32}, {6, 64}, {7, 64}, {40, 64}};
  for (auto [attempt, delay] : cases) EXPECT_EQ(AM_Analytics::RetryDelay(attempt), delay);
}

/// One request and the advert record it leaves: its kind and the placement its events carry.
struct Recorded {
  const char* name;
  const char* mode;       // --ads
  const char* placement;  // "" asks for an interstitial (continue_play)
  engine::sdk::AdKind kind;
  // The placement after any suffix: unchanged when the requested kind plays, "_i" when an
  // interstitial replaces a video, "_r" when a video replaces an interstitial.
  const char* recorded;
};
class AdRecords : public AdsWorld, public ::testing::WithParamInterface<Recorded> {};

TEST_P(AdRecords, EachShowIsRecordedWithThePlacementOfItsEvents) {
  const Recorded& c = GetParam();
  // One finished level lets the interstitial rows through their gate; the rows asking for a video
  // do not need it.
  Build(1, *engine::sdk::AdsBehaviour::FromMode(c.mode));
  StartUp();
  clock->Advance(seconds(31));  // past the interstitial cool-down
  if (*c.placement)
    Utility::RewardController::ShowReward(c.placement, nullptr);
  else
    manager->ShowInterstitianAddddd();
  WatchToEnd();
  ASSERT_EQ(ads().shown().size(), 1u);
  EXPECT_EQ(ads().shown()[0].kind, c.kind);
  EXPECT_EQ(ads().shown()[0].placement, c.recorded);
  // The advert record and the event must agree. For the "upgrade" row the last line is
  // "video_ads_watch interstitial upgrade_i watched".
  EXPECT_EQ(AdEvents().back(),
            std::string("video_ads_watch ") +
                (c.kind == engine::sdk::AdKind::Rewarded ? "rewarded " : "interstitial ") +
                c.recorded + " watched");
}

using engine::sdk::AdKind;
// Two request kinds, each once with its own advert loaded and once with only the other kind, cover
// every way a placement can be recorded.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdRecords,
    ::testing::Values(Recorded{"Rewarded", "fill", "unit", AdKind::Rewarded, "unit"},
                      Recorded{"InterstitialForAVideo", "interstitial-only", "upgrade",
                               AdKind::Interstitial, "upgrade_i"},
                      Recorded{"Interstitial", "fill", "", AdKind::Interstitial, "continue_play"},
                      Recorded{"VideoForAnInterstitial", "rewarded-only", "", AdKind::Rewarded,
                               "continue_play_r"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(AdsWorld, FailedLoadsRetryWithGrowingDelaysAndNeverStop) {
  Build(0, *engine::sdk::AdsBehaviour::FromMode("interstitial-only"));
  // Times (s) at which each rewarded failure in a row is counted.
  std::vector<float> at;
  // StartUp is not called, so the loop below also sees the first failure, which happens during
  // start-up.
  int seen = manager->retryAttemptR;
  float t = 0;
  // Eight failures need about 2+4+8+16+32+64+64 = 190 s of frames. The limit of 400 s only ends
  // the loop if retries stop coming.
  while (at.size() < 8 && t < 400) {
    Frames(1);
    t += kDt;
    if (manager->retryAttemptR != seen) {
      seen = manager->retryAttemptR;
      at.push_back(t);
    }
  }
  ASSERT_EQ(at.size(), 8u);
  const float expected[] = {2, 4, 8, 16, 32, 64, 64};
  // Eight times give seven gaps. The count is read once per frame and a load may take frames of
  // its own, hence the slack of three frames.
  for (size_t i = 0; i + 1 < at.size(); ++i)
    EXPECT_NEAR(at[i + 1] - at[i], expected[i], 3 * kDt) << "retry " << i + 1;
  EXPECT_EQ(manager->retryAttempt, 0) << "interstitial loads are counted apart";
}

TEST_F(AdsWorld, SuccessfulLoadResetsItsCount) {
  engine::sdk::AdsBehaviour behaviour;
  behaviour.loadFailures = 2;
  Build(0, behaviour);
  StartUp();
  // Two failed loads cost 2 s and then 4 s of waiting; the last second leaves room for the third
  // load to succeed and set the count back to zero.
  Seconds(2 + 4 + 1);
  EXPECT_EQ(manager->retryAttemptR, 0);
  EXPECT_TRUE(manager->ChekRewardReady());
}

TEST_F(AdsWorld, LevelEventsCarryTheOneBasedLevelAndAreSent) {
  Build(0);
  StartUp();
  manager->GameStartLEvelReport();
  game->levelsFinished = 4;
  manager->GameCompleteLevelReport();
  // The reported level is the count of finished levels plus one: 0 gives level 1, and 4 gives
  // level 5.
  EXPECT_EQ(AdEvents(), (Lines{"level_start 1", "level_finish 5"}));
  EXPECT_EQ(analytics().bufferedCount(), 0u);
}

TEST_F(AdsWorld, AnalyticsFailuresAreDropped) {
  Build(1);
  StartUp();
  // Set after start-up, so only the level report and the advert's own events meet the failure.
  // Neither may throw, and the reward must still arrive.
  analytics().SetFailing(true);
  bool granted = false;
  EXPECT_NO_THROW(manager->GameStartLEvelReport());
  EXPECT_NO_THROW(Utility::RewardController::ShowReward("revive", [&] { granted = true; }));
  WatchToEnd();
  EXPECT_TRUE(granted) << "the advert goes on without its events";
}

// The first manager keeps the shared Instance. A later one takes its whole object out of the
// world, so the name can no longer be found.
TEST_F(AdsWorld, SecondManagerRemovesItself) {
  Build(0);
  auto& extra = world.CreateGameObject("Ads2");
  auto& second = extra.AddComponent<AM_Analytics>();
  StartUp();
  EXPECT_EQ(AM_Analytics::Instance.get(), manager);
  EXPECT_NE(AM_Analytics::Instance.get(), &second);
  EXPECT_EQ(world.Find("Ads2"), nullptr);
}

}  // namespace
}  // namespace montest

namespace montest {
namespace {

TEST_F(AdsWorld, ConnectionIsTakenAfreshForEachEvent) {
  Build(0);
  StartUp();
  Utility::RewardController::ShowReward("revive", nullptr);
  // The network drops after the "available" and "started" events but before the "watch" event, so
  // the flags read true, true, false. A value cached per advert would give three trues.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  WatchToEnd();
  std::vector<bool> connection;
  // Read from the raw parameters, because the fixture's text form leaves the connection out.
  for (const auto& e : analytics().events())
    connection.push_back(std::get<bool>(*e.params.Find("connection")));
  EXPECT_EQ(connection, (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace montest
