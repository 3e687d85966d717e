/*
 * Turns the SDK's callbacks into lines of text that a test can compare as a whole. The constructor
 * sets the behaviour and attaches the listeners before a test makes any call, so nothing is
 * missed. Each callback goes through Note, which puts the current frame number in front, so the
 * log shows both order and timing. Tests that need adverts ready call StartAndLoad first, which
 * leaves the world at frame 2 with an empty log.
 */
#pragma once
// A world with the ads SDK, ticked at 1/60 s a frame, and a log of every notification as
// "<frame> <kind> <what>".
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/sdk/Ads.h"
#include "support/WorldTest.h"

namespace sdktest {

using Lines = std::vector<std::string>;
inline const std::string kInter = "inter-unit";
inline const std::string kReward = "reward-unit";

struct AdsProbe : support::SteppedWorld<60> {
  engine::sdk::Ads& ads = engine::sdk::Ads::Of(world);
  Lines log;

  explicit AdsProbe(const engine::sdk::AdsBehaviour& behaviour = {}) {
    ads.SetBehaviour(behaviour);
    Listen("inter", ads.interstitial);
    Listen("reward", ads.rewarded);
    ads.onInitialized.AddListener([this] { Note("sdk initialised"); });
  }
  void Note(const std::string& what) {
    log.push_back(std::to_string(engine::Time::frameCount()) + " " + what);
  }
  // The lambdas copy kind, because the argument is gone by the time a notification arrives.
  void Listen(const std::string& kind, engine::sdk::AdEvents& e) {
    using engine::sdk::AdError;
    using engine::sdk::AdInfo;
    e.onLoaded.AddListener([=, this](const AdInfo&) { Note(kind + " loaded"); });
    e.onLoadFailed.AddListener([=, this](const AdInfo&, const AdError& err) {
      Note(kind + " load failed " + std::to_string(err.code));
    });
    e.onDisplayed.AddListener(
        [=, this](const AdInfo& i) { Note(kind + " displayed " + i.placement); });
    e.onClicked.AddListener([=, this](const AdInfo&) { Note(kind + " clicked"); });
    e.onHidden.AddListener([=, this](const AdInfo&) { Note(kind + " hidden"); });
    e.onDisplayFailed.AddListener([=, this](const AdInfo&, const AdError& err) {
      Note(kind + " display failed " + std::to_string(err.code));
    });
    e.onRevenuePaid.AddListener([=, this](const AdInfo&) { Note(kind + " revenue"); });
    e.onReceivedReward.AddListener(
        [=, this](const AdInfo&, const engine::sdk::AdReward&) { Note(kind + " reward"); });
  }
  /// Starts the SDK (ready at frame 1) and loads both kinds (ready at frame 2); clears the log.
  void StartAndLoad() {
    ads.SetSdkKey("key");
    ads.Initialize();
    // Loads requested before the SDK has started fail, so the start gets a frame of its own first.
    Frames(1);
    ads.LoadInterstitial(kInter);
    ads.LoadRewardedAd(kReward);
    Frames(1);
    log.clear();
  }
  // Result of the latest show, which reads "showing" while that advert is still up.
  std::string lastResult() const { return ads.shown().empty() ? "" : ads.shown().back().result; }
};

}  // namespace sdktest
