/*
 * Starts from the defaults, which fill everything, and switches off the kinds a mode leaves out.
 * Matching is exact and case-sensitive, so "Fill" is refused like any unknown text.
 */
#include "platform/sdk/AdsBehaviour.h"

namespace engine::sdk {

std::optional<AdsBehaviour> AdsBehaviour::FromMode(std::string_view mode, std::string* error) {
  AdsBehaviour b;
  if (mode == "fill") return b;
  if (mode == "none") {
    b.fillInterstitial = b.fillRewarded = false;
    return b;
  }
  if (mode == "interstitial-only") {
    b.fillRewarded = false;
    return b;
  }
  if (mode == "rewarded-only") {
    b.fillInterstitial = false;
    return b;
  }
  if (error)
    *error = "unknown ads mode '" + std::string(mode) +
             "' (expected fill, none, interstitial-only or rewarded-only)";
  return std::nullopt;
}

}  // namespace engine::sdk
