#pragma once
// TargetSearch: the nearest-enemy search shared by the mode's units and hero.
#include <string_view>

#include "platform/core/Vector.h"

namespace Legacy {
class Damagable;

class TargetSearch {
 public:
  /// The nearest fighter with a collider on layer `layerName` within `radius` world units of
  /// `from`. A unit candidate must have hp of 0 or more and not be invincible; any other
  /// fighter (a building, the hero) always qualifies. Colliders without a Damagable on their
  /// object or above are not candidates. nullptr when none qualifies or the layer is unknown.
  static Damagable* Nearest(engine::Vector3 from, float radius, std::string_view layerName);
};

}  // namespace Legacy
