/*
 * Destroys its own object once something on the vanish layer enters its trigger.
 */
#include "prototype/fakeGold.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/serialization/Reflection.h"

namespace Legacy {

void fakeGold::OnTriggerEnter(engine::Collider& other) {
  const int layer = other.gameObject().layer();
  engine::Log::Info("{}", layer);
  // Several colliders may enter before the object is gone; the pending check keeps it to one
  // Destroy request.
  if (layer == kVanishLayer && !gameObject().destroyPending()) world().Destroy(gameObject());
}

void fakeGold::Reflect(engine::Reflection<fakeGold>& /*r*/) {}

}  // namespace Legacy
