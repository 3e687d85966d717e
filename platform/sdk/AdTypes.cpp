/*
 * Turns an advert kind into its dump text; a value outside the enum gives "?".
 */
#include "platform/sdk/AdTypes.h"

namespace engine::sdk {

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
    case AdKind::Banner:
      return "banner";
  }
  return "?";
}

}  // namespace engine::sdk
