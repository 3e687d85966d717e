#pragma once
// Values the ads SDK passes with its notifications, and its records of adverts shown.
#include <cstdint>
#include <string>

#include "platform/core/Event.h"

namespace engine::sdk {

enum class AdKind { Interstitial, Rewarded, Banner };
/// "interstitial" | "rewarded" | "banner".
const char* AdKindName(AdKind kind);

enum class BannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

/// The advert a notification is about.
struct AdInfo {
  std::string adUnitId;
  AdKind kind = AdKind::Interstitial;
  std::string placement;  // as passed to Show ("" before a show)
  double revenue = 0;     // simulated revenue of a displayed advert, in dollars
  /// The Show call a notification is about: 1, 2, ... in call order; 0 for loads. A repeated
  /// notification carries the same number as the one it repeats.
  uint64_t showId = 0;
  std::string networkName = "Simulated";
};

struct AdError {
  /// 204: no fill; -1: not initialised; -23: already showing; -24: not ready; -4205: display.
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label = "reward";
  int amount = 1;
};

/// The notifications of one advert kind, delivered at the routine step of a later frame.
struct AdEvents {
  Event<const AdInfo&> onLoaded;
  Event<const AdInfo&, const AdError&> onLoadFailed;
  Event<const AdInfo&> onDisplayed;
  Event<const AdInfo&> onClicked;
  Event<const AdInfo&> onHidden;
  Event<const AdInfo&, const AdError&> onDisplayFailed;
  Event<const AdInfo&> onRevenuePaid;
  /// Rewarded videos only: the viewer watched to the end.
  Event<const AdInfo&, const AdReward&> onReceivedReward;
};

/// One Show call and how it ended.
struct AdRecord {
  AdKind kind = AdKind::Interstitial;
  std::string adUnitId;
  std::string placement;  // as passed to Show: the caller's name for where it asked
  /// "showing" while on screen, then "completed" | "closed_early" (interstitials),
  /// "rewarded" | "closed_before_reward" (rewarded videos), or "display_failed".
  std::string result;
  uint64_t frame = 0;  // frame of the Show call
  bool clicked = false;
};

}  // namespace engine::sdk
