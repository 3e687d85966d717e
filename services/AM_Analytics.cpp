/*
 * Runs the adverts and their events from SDK start to reward. Start subscribes OnSdkInitialized
 * and starts the ads SDK; that notification subscribes the interstitial and rewarded handlers,
 * requests a first advert of each kind and creates the banner. From then on the handlers keep the
 * cycle going: a close or failed display requests the next advert, and a failed load schedules a
 * delayed retry. Shows pass through the gates here and may fall back to the other kind of advert,
 * with Utility::RewardController holding the placement and the pending action. The events share
 * one parameter object, `data`, so each is filled and reported before the next begins.
 */
#include "services/AM_Analytics.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/RewardController.h"

namespace {
using engine::sdk::AdError;
using engine::sdk::AdInfo;
using engine::sdk::Ads;

// Zero while no counter has been installed, which also keeps ShowInterstitianAddddd from asking
// for an advert.
int LevelsFinished() { return AM_Analytics::levelsFinished ? AM_Analytics::levelsFinished() : 0; }

// Only a stored 1 counts; a missing key reads as the default 0, so adverts stay on.
bool NoAds() { return engine::PlayerPrefs::GetInt("NoAds", 0) == 1; }

bool Connected() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}
}  // namespace

void AM_Analytics::Awake() {
  // A second manager removes itself; the first keeps its SDK state.
  if (Instance && Instance.get() != this) {
    // Returns without touching Instance, so static callers such as RewardController keep reaching
    // the first manager.
    world().Destroy(gameObject());
    return;
  }
  Instance = this;
}

void AM_Analytics::Start() {
  data.Clear();
  Ads& ads = Ads::Get();
  // Subscribed before Initialize, so a notification sent during that call is not missed.
  ads.onInitialized.AddListener(this, "OnSdkInitialized", [this] { OnSdkInitialized(); });
  try {
    ads.SetSdkKey(adsSdkKey);
    ads.Initialize();
  } catch (const std::exception& e) {
    // The key itself stays out of the log.
    engine::Log::Error("ads SDK did not start: {}", e.what());
  }
  // Runs even when the SDK failed to start. The cool-down therefore counts from here, and no
  // interstitial passes the gate in the first 30 seconds.
  lastInter = Now();
}

void AM_Analytics::OnSdkInitialized() {
  InitializeInterstitialAds();
  LoadBanner();
}

void AM_Analytics::Update() {
  if (AFKTimer <= 0) return;
  // Unscaled time keeps counting while the time scale is 0, so a paused game can also become idle.
  _afkTImer += engine::Time::unscaledDeltaTime();
  // Comes after the addition, so a held button pins the timer at 0 and the test below cannot pass.
  if (engine::Input::GetMouseButton(0)) _afkTImer = 0;
  if (_afkTImer >= AFKTimer) {
    // Reset before asking, whatever the answer: if a gate refuses, the next request comes a full
    // AFKTimer later, not on the next frame.
    _afkTImer = 0;
    ShowInterstitianAddddd();
  }
}

// ---- Loading ----

void AM_Analytics::InitializeInterstitialAds() {
  // Handlers go in before the first request, so its result finds them. The rewarded adverts below
  // follow the same order.
  SubscribeInterstitial();
  LoadInterstitial();
  InitializeRewardedAds();
}

void AM_Analytics::InitializeRewardedAds() {
  SubscribeRewarded();
  LoadRewardedAd();
}

void AM_Analytics::SubscribeInterstitial() {
  auto& e = Ads::Get().interstitial;
  // A successful load ends the run of failures, so the next failure starts again at the 2 s delay.
  e.onLoaded.AddListener(this, "OnInterLoaded", [this](const AdInfo&) { retryAttempt = 0; });
  e.onLoadFailed.AddListener(this, "OnInterLoadFailed", [this](const AdInfo&, const AdError&) {
    // Counted before the delay is computed: the first failure waits 2 s, the second 4 s, the third
    // 8 s.
    ++retryAttempt;
    Invoke("LoadInterstitial", RetryDelay(retryAttempt));
  });
  e.onClicked.AddListener(this, "OnInterClicked", [this](const AdInfo&) { clickedonad = true; });
  e.onHidden.AddListener(this, "OnInterHidden", [this](const AdInfo&) {
    // The cool-down runs from the close, so the time spent watching does not use it up.
    lastInter = Now();
    InterAdEndedAnalytics();
    LoadInterstitial();
  });
  // An advert that could not be shown leaves lastInter alone, so it does not restart the
  // cool-down.
  e.onDisplayFailed.AddListener(this, "OnInterDisplayFailed",
                                [this](const AdInfo&, const AdError&) { LoadInterstitial(); });
}

void AM_Analytics::SubscribeRewarded() {
  auto& e = Ads::Get().rewarded;
  e.onLoaded.AddListener(this, "OnRewardLoaded", [this](const AdInfo&) { retryAttemptR = 0; });
  e.onLoadFailed.AddListener(this, "OnRewardLoadFailed", [this](const AdInfo&, const AdError&) {
    ++retryAttemptR;
    Invoke("LoadRewardedAd", RetryDelay(retryAttemptR));
  });
  e.onClicked.AddListener(this, "OnRewardClicked", [this](const AdInfo&) { clickedonRew = true; });
  e.onHidden.AddListener(this, "OnRewardHidden", [this](const AdInfo&) {
    lastInter = Now();
    // Reports under RewardController's placement at the time of the close, since no separate copy
    // is kept as there is for interstitials.
    RewardAdEndedAnalytics();
    LoadRewardedAd();
  });
  e.onDisplayFailed.AddListener(this, "OnRewardDisplayFailed",
                                [this](const AdInfo&, const AdError&) { LoadRewardedAd(); });
  e.onReceivedReward.AddListener(
      this, "OnRewardReceived",
      [this](const AdInfo& info, const engine::sdk::AdReward&) { OnRewardReceived(info.showId); });
}

void AM_Analytics::OnRewardReceived(uint64_t showId) {
  // The SDK may deliver a reward twice, even after the next request was made: without this
  // a repeat would pay that request, whose own video may never pay. Shows come one at a
  // time, so a repeat names a show that was already paid.
  if (showId <= lastPaidShow_) return;
  // Recorded before the action runs, so a repeat arriving during it is dropped too. After show 7
  // is paid, another 7 fails the test above while 8 passes. This relies on show ids that start
  // above 0 and grow.
  lastPaidShow_ = showId;
  lastInter = Now();
  Utility::RewardController::GetReward();
}

void AM_Analytics::LoadInterstitial() { Ads::Get().LoadInterstitial(interUnitId); }
void AM_Analytics::LoadRewardedAd() { Ads::Get().LoadRewardedAd(adRewardID); }

float AM_Analytics::RetryDelay(int attempt) {
  // The clamp bounds the shift: attempt 3 gives 1 << 3 = 8 s, while 6, 7 or 100 all give 64 s. A
  // negative attempt counts as 0 and gives 1 s.
  return static_cast<float>(1 << std::clamp(attempt, 0, kMaxRetryExponent));
}

// ---- Showing ----

bool AM_Analytics::InterReady() const { return Ads::Get().IsInterstitialReady(interUnitId); }
bool AM_Analytics::RewardReady() const { return Ads::Get().IsRewardedAdReady(adRewardID); }
bool AM_Analytics::ChekRewardReady() const { return RewardReady(); }

void AM_Analytics::ShowInterstitianAddddd() {
  if (LevelsFinished() == 0 || NoAds()) return;
  // Exactly 30 s is still refused; the difference must be greater.
  if (Now() - lastInter <= kInterCooldown) return;
  const std::string placement = "continue_play";
  InterVideoLoadedAnalytics(placement);
  if (InterReady()) {
    ShowInterstitialNow(placement);
    return;
  }
  // The detour cannot loop. ShowRewardedVid may come back to an interstitial through
  // ReplaceRewardedWithInter, under "continue_play_r_i", but that path ends there if none is
  // ready.
  Utility::RewardController::ShowReward(placement + "_r", nullptr);
}

void AM_Analytics::ShowInterstitialNow(const std::string& placement) {
  // Must precede the show: it stores lastInterPlacement, which the close handler reads for its
  // event.
  InterAdStartedAnalytics(placement);
  // The placement only labels the SDK's record of the show (the "ads" dump section).
  Ads::Get().ShowInterstitial(interUnitId, placement);
}

void AM_Analytics::ShowRewardedVid() {
  RewardVideoLoadedAnalytics();
  if (RewardReady()) {
    RewardAdStartedAnalytics();
    // Nothing is granted here; the reward waits for onReceivedReward, which leads to
    // OnRewardReceived.
    Ads::Get().ShowRewardedAd(adRewardID, Utility::RewardController::AwardPlacement());
    return;
  }
  ReplaceRewardedWithInter(Utility::RewardController::AwardPlacement() + "_i");
}

void AM_Analytics::ReplaceRewardedWithInter(const std::string& placement) {
  // Neither "NoAds" nor the cool-down applies: the player asked for this advert.
  InterVideoLoadedAnalytics(placement);
  // With neither kind ready the action stays pending in RewardController until a later request
  // replaces it or a reward runs it.
  if (!InterReady()) return;
  ShowInterstitialNow(placement);
  // Granted as soon as the show is requested, because the interstitial handlers never call
  // GetReward.
  Utility::RewardController::GetReward();
}

void AM_Analytics::LoadBanner() {
  Ads& ads = Ads::Get();
  ads.CreateBanner(bannerAdUnitId, engine::sdk::BannerPosition::BottomCenter);
  ads.SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
  ads.SetBannerBackgroundColor(bannerAdUnitId, engine::Color{0, 0, 0, 1});
  if (!bannerWanted_) return;
  // Cleared first, so the request is used up even if ShowBanned returns early on "NoAds".
  bannerWanted_ = false;
  ShowBanned();
}

void AM_Analytics::ShowBanned() {
  if (NoAds()) return;
  if (!Ads::Get().banner(bannerAdUnitId)) {
    // Kept for LoadBanner, which calls back here once it has created the banner.
    bannerWanted_ = true;
    return;
  }
  Ads::Get().ShowBanner(bannerAdUnitId);
}

void AM_Analytics::HideBanned() {
  // Without this, a banner hidden before its creation would still appear when LoadBanner runs.
  bannerWanted_ = false;
  if (Ads::Get().banner(bannerAdUnitId)) Ads::Get().HideBanner(bannerAdUnitId);
}

// ---- Events ----

void AM_Analytics::AdParams(const char* adType, const std::string& placement, const char* result) {
  // Removes what the previous event left behind, such as the "level_number" of a level event.
  data.Clear();
  data.Set("ad_type", adType);
  data.Set("placement", placement);
  data.Set("result", result);
}

void AM_Analytics::ReportAdEvent(const char* event) {
  // Added last, so the connection state is read at reporting time. AdParams must already have run,
  // since it clears `data`.
  data.Set("connection", Connected());
  try {
    engine::sdk::Analytics::Get().ReportEvent(event, data);
  } catch (const std::exception&) {
    // Analytics failures are dropped silently; the game goes on.
  }
}

void AM_Analytics::InterVideoLoadedAnalytics(const std::string& placement) {
  AdParams("interstitial", placement, InterReady() ? "success" : "not_aviable");
  ReportAdEvent("video_ads_available");
}

void AM_Analytics::InterAdStartedAnalytics(const std::string& placement) {
  lastInterPlacement = placement;
  AdParams("interstitial", placement, "start");
  ReportAdEvent("video_ads_started");
}

void AM_Analytics::InterAdEndedAnalytics() {
  AdParams("interstitial", lastInterPlacement, clickedonad ? "clicked" : "watched");
  // Cleared only after AdParams has read it, so a click on this advert does not mark the next one
  // as clicked.
  clickedonad = false;
  ReportAdEvent("video_ads_watch");
}

void AM_Analytics::RewardVideoLoadedAnalytics() {
  AdParams("rewarded", Utility::RewardController::AwardPlacement(),
           RewardReady() ? "success" : "not_aviable");
  ReportAdEvent("video_ads_available");
}

void AM_Analytics::RewardAdStartedAnalytics() {
  AdParams("rewarded", Utility::RewardController::AwardPlacement(), "start");
  ReportAdEvent("video_ads_started");
}

void AM_Analytics::RewardAdEndedAnalytics() {
  AdParams("rewarded", Utility::RewardController::AwardPlacement(),
           clickedonRew ? "clicked" : "watched");
  clickedonRew = false;
  ReportAdEvent("video_ads_watch");
}

void AM_Analytics::ReportLevel(const char* event) {
  data.Clear();
  // Reports the level being played: 4 finished gives 5. Capping at the largest int less one keeps
  // the + 1 from overflowing.
  data.Set("level_number", std::min(LevelsFinished(), std::numeric_limits<int>::max() - 1) + 1);
  try {
    engine::sdk::Analytics::Get().ReportEvent(event, data);
    engine::sdk::Analytics::Get().SendBufferedEvents();
  } catch (const std::exception&) {
    // Analytics failures are dropped silently; the game goes on.
  }
}

void AM_Analytics::GameStartLEvelReport() { ReportLevel("level_start"); }
void AM_Analytics::GameCompleteLevelReport() { ReportLevel("level_finish"); }

// Every lastInter value and the cool-down test use this one clock, so their difference is
// meaningful.
AM_Analytics::Clock::time_point AM_Analytics::Now() { return engine::Application::clock().Now(); }

void AM_Analytics::Reflect(engine::Reflection<AM_Analytics>& r) {
  r.Field("interUnitId", &AM_Analytics::interUnitId);
  r.Field("bannerAdUnitId", &AM_Analytics::bannerAdUnitId);
  r.Field("adsSdkKey", &AM_Analytics::adsSdkKey);
  r.Field("adRewardID", &AM_Analytics::adRewardID);
  r.Field("AFKTimer", &AM_Analytics::AFKTimer);
  r.Field("_afkTImer", &AM_Analytics::_afkTImer);
  r.Field("retryAttempt", &AM_Analytics::retryAttempt);
  r.Field("clickedonad", &AM_Analytics::clickedonad);
  r.Field("lastInterPlacement", &AM_Analytics::lastInterPlacement);
  r.Field("clickedonRew", &AM_Analytics::clickedonRew);
  r.Field("retryAttemptR", &AM_Analytics::retryAttemptR);
  r.Method("InitializeInterstitialAds", &AM_Analytics::InitializeInterstitialAds);
  r.Method("InitializeRewardedAds", &AM_Analytics::InitializeRewardedAds);
  r.Method("ShowInterstitianAddddd", &AM_Analytics::ShowInterstitianAddddd);
  r.Method("ShowRewardedVid", &AM_Analytics::ShowRewardedVid);
  r.Method("LoadBanner", &AM_Analytics::LoadBanner);
  r.Method("ShowBanned", &AM_Analytics::ShowBanned);
  r.Method("HideBanned", &AM_Analytics::HideBanned);
  r.Method("GameStartLEvelReport", &AM_Analytics::GameStartLEvelReport);
  r.Method("GameCompleteLevelReport", &AM_Analytics::GameCompleteLevelReport);
  // These two names are the strings that the load-failure handlers pass to Invoke; keep them in
  // step when renaming.
  r.Method("LoadInterstitial", &AM_Analytics::LoadInterstitial);
  r.Method("LoadRewardedAd", &AM_Analytics::LoadRewardedAd);
}
