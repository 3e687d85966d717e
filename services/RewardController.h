#pragma once
// Utility::RewardController: the one door for rewarded videos. It keeps, class-wide, the
// placement of the latest request and its pending success action; AM_Analytics shows the
// advert and calls GetReward when the reward is earned. Not to be confused with
// Reward::RewardController, which drives the rewarded battle unit.
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"

namespace engine {
template <class T>
class Reflection;
}

namespace Utility {

class RewardController : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<RewardController>& r);

  /// Placement of the latest request; read by AM_Analytics for its events.
  static const std::string& AwardPlacement() { return awardPlacement_; }

  /// Replaces the pending request (placement and action; the action may be empty), then asks
  /// AM_Analytics::Instance for the video. The action runs later when a video pays, before
  /// this returns when an interstitial stands in, or never when no advert is ready.
  static void ShowReward(const std::string& placement, Action successful);
  /// Runs the pending action, if any, once; the request is empty afterwards. Called by
  /// AM_Analytics only.
  static void GetReward();
  /// Whether an action is waiting for its reward (tests, dumps).
  static bool HasPendingReward() { return static_cast<bool>(success_); }
  /// Empties both values, as at the start of a run (tests).
  static void Reset();

 private:
  static inline std::string awardPlacement_;
  static inline Action success_;
};

}  // namespace Utility
