/*
 * Holds one request at a time in static members, so callers need no instance: ShowReward stores it
 * and GetReward uses it up.
 */
#include "services/RewardController.h"

#include "platform/core/Log.h"
#include "platform/serialization/Reflection.h"
#include "services/AM_Analytics.h"

namespace Utility {

void RewardController::ShowReward(const std::string& placement, Action successful) {
  // Stored before the call below, which reads the placement and may run the action before
  // returning.
  awardPlacement_ = placement;
  success_ = std::move(successful);
  if (!AM_Analytics::Instance) {
    engine::Log::Warn("no AM_Analytics in the scene; rewarded video \"{}\" not shown", placement);
    return;
  }
  AM_Analytics::Instance->ShowRewardedVid();
}

void RewardController::GetReward() {
  // Taken out first: the action may run game code that asks for the next video.
  Action action = std::move(success_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  success_ = nullptr;
  if (action) action();
}

void RewardController::Reset() {
  awardPlacement_.clear();
  success_ = nullptr;
}

void RewardController::Reflect(engine::Reflection<RewardController>& r) {
  r.Static("AwardPlacement", &RewardController::awardPlacement_);
}

}  // namespace Utility
