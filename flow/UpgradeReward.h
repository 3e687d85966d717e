#pragma once
// UpgradeReward: the one place the upgrade windows ask for a rewarded video. It goes through
// the rewarded gateway (Utility::RewardController) unless a test has installed its own
// handler.
#include <functional>
#include <string>

class UpgradeReward {
 public:
  using Success = std::function<void()>;
  using Handler = std::function<void(const std::string& placement, Success success)>;

  /// Asks for a rewarded video under `placement`; `success` runs (on the main thread) only if
  /// the reward is earned.
  static void Show(const std::string& placement, Success success);

  /// Replaces the video source (tests, front ends); an empty handler removes it.
  static inline Handler handler;
};
