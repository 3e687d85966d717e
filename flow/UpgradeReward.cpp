/*
 * Passes each request to exactly one receiver, moving the success callback into it.
 */
#include "flow/UpgradeReward.h"

#include "services/RewardController.h"

void UpgradeReward::Show(const std::string& placement, Success success) {
  if (handler) {
    handler(placement, std::move(success));
    return;
  }
  Utility::RewardController::ShowReward(placement, std::move(success));
}
