/*
 * Binds the fields of one level entry to the names that scene data uses for them.
 */
#include "prototype/Upgrade.h"

#include "platform/serialization/Reflection.h"

namespace Legacy::Production {

void Upgrade::Reflect(engine::Reflection<Upgrade>& r) {
  r.Field("level", &Upgrade::level);
  r.Field("upgradeCost", &Upgrade::upgradeCost);
  r.Field("unitCap", &Upgrade::unitCap);
  r.Field("unitStrength", &Upgrade::unitStrength);
  r.Field("spawnCooldown", &Upgrade::spawnCooldown);
}

}  // namespace Legacy::Production
