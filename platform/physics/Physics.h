#pragma once
// Physics: the queries and settings of the current World's physics, as game code calls them.
// Queries see colliders as of the last physics step; colliders enabled since then are included.
#include <vector>

#include "platform/core/Ray.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  /// Every enabled collider (triggers included) on a layer in `layerMask` that overlaps the
  /// sphere, in the order the colliders were enabled. Pointers are valid during the call.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                              int layerMask = LayerMask::kEverything);
  /// The nearest collider (triggers included) on a layer in `layerMask` that the ray meets
  /// within `maxDistance`; fills `hit` when given.
  static bool Raycast(const Ray& ray, float maxDistance = 1e6f,
                      int layerMask = LayerMask::kEverything, RaycastHit* hit = nullptr);
  static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = 1e6f,
                      int layerMask = LayerMask::kEverything) {
    return Raycast(ray, maxDistance, layerMask, hit);
  }
  /// Layer collision matrix: with `ignore`, colliders of layers a and b make no contacts.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// m/s^2, default (0, -9.81, 0).
  static Vector3 gravity();
  static void SetGravity(Vector3 g);
};

}  // namespace engine
