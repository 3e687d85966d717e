/*
 * Finds the closest Damagable around a point by collecting one layer's colliders in a sphere,
 * mapping each to the Damagable on or above it and keeping the smallest distance.
 */
#include "prototype/TargetSearch.h"

#include <limits>

#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "prototype/UnitController.h"

namespace Legacy {

namespace {
// A failed cast means the fighter is no unit, so it passes without a look at its hp.
bool Qualifies(const Damagable& d) {
  const auto* unit = dynamic_cast<const Units::UnitController*>(&d);
  return !unit || (unit->hp >= 0 && !unit->invincible);
}
}  // namespace

Damagable* TargetSearch::Nearest(engine::Vector3 from, float radius, std::string_view layerName) {
  const int layer = engine::Layers::NameToLayer(layerName);
  // A negative index cannot serve as the shift count of the layer mask below.
  if (layer < 0) return nullptr;
  Damagable* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (engine::Collider* c : engine::Physics::OverlapSphere(from, radius, 1 << layer)) {
    auto* d = c->GetComponentInParent<Damagable>();
    if (!d || !Qualifies(*d)) continue;
    // Measured to the fighter's own position, not to the collider that was hit, so a large
    // building can count as farther away than the radius.
    const float distance = engine::Vector3::Distance(from, d->transform().position());
    if (distance < bestDistance) {
      bestDistance = distance;
      best = d;
    }
  }
  return best;
}

}  // namespace Legacy
