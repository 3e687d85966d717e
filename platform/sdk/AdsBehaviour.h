#pragma once
// AdsBehaviour: how the simulated ads SDK answers, chosen by `marchline run --ads` and by
// tests. The defaults fill every request and close each advert after 5 s unscaled.
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

struct AdsBehaviour {
  /// Loads of this kind succeed (after `fillDelay`); otherwise they fail with "no fill".
  bool fillInterstitial = true;
  bool fillRewarded = true;
  /// The first N loads of each kind fail with "no fill" before filling as above.
  int loadFailures = 0;
  /// Unscaled seconds from a load to its loaded / load-failed notification; >= 0.
  float fillDelay = 0.0f;
  /// Every show fails with "display failed" (the advert is used up and must be reloaded).
  bool displayFails = false;
  /// The viewer closes each rewarded video halfway: hidden arrives without the reward.
  bool closeBeforeReward = false;
  /// The viewer clicks each advert once it is displayed.
  bool clickAds = false;
  /// Faults by chance, drawn from the SDK's own generator (seeded by `faultSeed`), each in
  /// [0, 1] and on top of the switches above: a load that fails with "no fill", a show that
  /// fails to display, a rewarded video closed halfway, and a notification about an advert
  /// (loaded, failed, displayed, clicked, revenue, reward, hidden) delivered a second time
  /// `duplicateDelay` unscaled seconds after the first (at the next frame when 0).
  float loadFailChance = 0.0f;
  float displayFailChance = 0.0f;
  float closeEarlyChance = 0.0f;
  float duplicateChance = 0.0f;
  float duplicateDelay = 0.0f;
  unsigned faultSeed = 0;
  /// Initialize throws, as an SDK that cannot start does.
  bool initFails = false;
  /// Unscaled seconds an advert stays on screen; > 0.
  float showDuration = 5.0f;
  /// The advert closes by itself at the end (headless); the window turns this off and closes
  /// it from its panel (Ads::CloseShowing).
  bool autoClose = true;

  /// The behaviour of a `--ads` mode: "fill", "none", "interstitial-only", "rewarded-only".
  /// nullopt for any other text, with `error` (when given) saying what is accepted.
  static std::optional<AdsBehaviour> FromMode(std::string_view mode, std::string* error = nullptr);
};

}  // namespace engine::sdk
