#pragma once
// Upgrade: one level of a production building's level table (scene data).
namespace engine {
template <class T>
class Reflection;
}

namespace Legacy::Production {

struct Upgrade {
  static void Reflect(engine::Reflection<Upgrade>& r);

  /// The level number; expected to equal the entry's index + 1.
  int level = 1;
  /// Gold the hero pays to reach the next level.
  int upgradeCost = 0;
  /// Most units alive from the building at once.
  int unitCap = 1;
  /// Strength of one unit; the building's strength is unitStrength x unitCap.
  int unitStrength = 1;
  /// Seconds between two spawns.
  float spawnCooldown = 1;
};

}  // namespace Legacy::Production
