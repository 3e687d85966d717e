/*
 * Passes each static call on to the PhysicsSystem of whichever world is current at that moment and
 * keeps no state of its own.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

namespace {
// Looked up on every call rather than stored, since the current world may change between calls.
PhysicsSystem& Current() { return World::Current().System<PhysicsSystem>(); }
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
  return Current().OverlapSphere(center, radius, layerMask);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit) {
  return Current().Raycast(ray, maxDistance, layerMask, hit);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  Current().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return Current().GetIgnoreLayerCollision(a, b);
}
Vector3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(Vector3 g) { Current().SetGravity(g); }

}  // namespace engine
