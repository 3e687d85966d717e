#pragma once
// Bullet shapes from ColliderShape, and the exact sphere test of the overlap query.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "platform/physics/ColliderShape.h"

namespace engine::detail {

/// A convex shape centred at its local origin (the shape's `center` goes in its transform).
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s);

/// Squared distance from world point `c` to the core of a box, sphere or capsule placed at
/// `where` (the box itself, the sphere's centre, the capsule's segment) and the radius around
/// that core (0 for a box). False for other shapes.
bool PointToCore(const btCollisionShape& shape, const btTransform& where, const btVector3& c,
                 btScalar& distance2, btScalar& radius);

/// True when a sphere (world centre, radius) touches `shape` placed at `where`.
bool SphereTouches(const btCollisionShape& shape, const btTransform& where, const btVector3& c,
                   btScalar r);

}  // namespace engine::detail
