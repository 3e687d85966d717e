/*
 * Passes the seven component classes of this folder to the engine's reflection registry in one
 * call.
 */
#include "services/ServicesComponents.h"

#include "platform/serialization/Reflection.h"
#include "services/AM_Analytics.h"
#include "services/FBInitialize.h"
#include "services/NoAdsUI.h"
#include "services/RateUsUI.h"
#include "services/RewardController.h"
#include "services/SettingsUI.h"
#include "services/SoundManager.h"

namespace game {

// A new component here needs its own line, and a static Reflect like the others, before scene
// files can create it.
void RegisterServicesComponents() {
  engine::RegisterReflected<SoundManager>();
  engine::RegisterReflected<AM_Analytics>();
  engine::RegisterReflected<Utility::RewardController>();
  engine::RegisterReflected<RateUsUI>();
  engine::RegisterReflected<SettingsUI>();
  engine::RegisterReflected<NoAdsUI>();
  engine::RegisterReflected<FBInitialize>();
}

}  // namespace game
