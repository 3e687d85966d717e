#pragma once
// AM_Analytics: stands between the game and the ads and analytics SDKs. Starts the ads SDK,
// keeps one interstitial and one rewarded video loaded (failed loads retry after 2, 4, ... 64
// s), gates interstitials (a level finished, no "NoAds", more than 30 s since the last
// advert), stands an interstitial in for a missing rewarded video and the other way round,
// asks for an interstitial after an idle period, and reports the ad and level events.
// One per run: a second copy destroys its own object at creation.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AnalyticsParams.h"

namespace engine {
template <class T>
class Reflection;
}

class AM_Analytics : public engine::Behaviour {
 public:
  using Clock = std::chrono::system_clock;

  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<AM_Analytics>& r);

  /// The least wall-clock time between two adverts before an interstitial may come.
  static constexpr std::chrono::seconds kInterCooldown{30};
  /// Longest retry delay: 2^6 s.
  static constexpr int kMaxRetryExponent = 6;

  /// The parameters of the event being reported; cleared and refilled for each event.
  engine::sdk::AnalyticsParams data;
  static inline engine::Ref<AM_Analytics> Instance;
  /// Zones the player has won (the "level_number" of level events, less one; no banner before
  /// the first win). The zone chain sets it when it wakes (services/ sits below flow/); unset,
  /// it counts 0.
  static inline std::function<int()> levelsFinished;

  // Scene settings; never written to the log.
  std::string interUnitId;
  std::string bannerAdUnitId;
  std::string adsSdkKey;
  std::string adRewardID;
  /// Idle seconds (unscaled) before an interstitial is asked for; <= 0 switches it off.
  float AFKTimer = -1;
  float _afkTImer = 0;
  int retryAttempt = 0;
  bool clickedonad = false;
  /// Wall clock of the last advert close, reward, or start: base of the cool-down.
  Clock::time_point lastInter{};
  std::string lastInterPlacement;
  bool clickedonRew = false;
  int retryAttemptR = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// Subscribes the interstitial handlers, loads one, then InitializeRewardedAds.
  void InitializeInterstitialAds();
  /// Subscribes the rewarded-video handlers and loads one.
  void InitializeRewardedAds();
  /// Interstitial under "continue_play" when a level is finished, "NoAds" is not 1 and more
  /// than 30 s passed since the last advert; a rewarded video stands in (placement
  /// "continue_play_r", nothing granted) when no interstitial is ready.
  void ShowInterstitianAddddd();
  /// Whether a rewarded video is ready now.
  bool ChekRewardReady() const;
  /// Rewarded video for Utility::RewardController's placement; an interstitial stands in
  /// (placement + "_i", reward granted at once) when none is ready.
  void ShowRewardedVid();
  /// Creates the banner (bottom centre, adaptive, opaque black); it stays hidden unless it
  /// was asked for before the SDK made it.
  void LoadBanner();
  /// Shows the banner unless the stored "NoAds" is 1. Asked for before the SDK has made the
  /// banner (the game's start comes before the SDK's start-up notification), the request is
  /// kept and the banner shown once it is made, "NoAds" read again then.
  void ShowBanned();
  /// Hides the banner; a kept request is dropped.
  void HideBanned();

  void InterVideoLoadedAnalytics(const std::string& placement);
  void InterAdStartedAnalytics(const std::string& placement);
  void InterAdEndedAnalytics();
  void RewardVideoLoadedAnalytics();
  void RewardAdStartedAnalytics();
  void RewardAdEndedAnalytics();
  /// "level_start" / "level_finish" with "level_number" = levelsFinished + 1, then a send.
  void GameStartLEvelReport();
  void GameCompleteLevelReport();

  /// Seconds of the retry delay after `attempt` failures in a row: 2^min(6, attempt).
  static float RetryDelay(int attempt);

 private:
  void LoadInterstitial();
  void LoadRewardedAd();
  void OnSdkInitialized();
  void SubscribeInterstitial();
  void SubscribeRewarded();
  /// Grants the pending reward once per show: a repeated notification is dropped.
  void OnRewardReceived(uint64_t showId);
  void ReplaceRewardedWithInter(const std::string& placement);
  void ShowInterstitialNow(const std::string& placement);
  /// Clears `data` and puts the three ad parameters; "connection" follows in Report.
  void AdParams(const char* adType, const std::string& placement, const char* result);
  /// Adds "connection" and reports `event`; SDK failures are dropped.
  void ReportAdEvent(const char* event);
  void ReportLevel(const char* event);
  bool InterReady() const;
  bool RewardReady() const;
  static Clock::time_point Now();

  /// The last show whose reward was granted (AdInfo::showId).
  uint64_t lastPaidShow_ = 0;
  /// ShowBanned came before the banner was made: LoadBanner shows it.
  bool bannerWanted_ = false;
};
