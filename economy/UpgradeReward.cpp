/*
 * Passes a reward request and its success callback to the handler; with no handler it logs a
 * warning and drops the callback uncalled.
 */
#include "economy/UpgradeReward.h"

#include "platform/core/Log.h"

void UpgradeReward::Show(const std::string& placement, Success success) {
  if (!handler) {
    engine::Log::Warn("no rewarded video source for placement \"{}\"; nothing granted", placement);
    return;
  }
  handler(placement, std::move(success));
}
