#pragma once
// Bullet shapes from ColliderShape, and the exact sphere test of the overlap query.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

#include "platform/physics/ColliderShape.h"

namespace engine::detail {

/// A convex shape centred at its local origin (the shape's `center` goes in its transform).
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s);

/// The core of a box, sphere or capsule (the box itself, the sphere's centre, the capsule's
/// segment) and the radius around it, read once from the shape so that tests against many
/// points touch nothing else.
struct ShapeCore {
  enum class Kind : uint8_t { None, Box, Sphere, Capsule };
  Kind kind = Kind::None;     // None: another shape
  btScalar radius = 0;        // 0 for a box
  btVector3 extent{0, 0, 0};  // a box's half extents (margin included), a capsule's half axis
};
ShapeCore CoreOf(const btCollisionShape& shape);

inline btVector3 ClosestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p) {
  btVector3 ab = b - a;
  btScalar len2 = ab.length2();
  btScalar t = len2 > 0 ? btClamped((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : 0;
  return a + ab * t;
}

/// Squared distance from world point `c` to `core` placed at `where`. Not for Kind::None.
/// Inline: the trigger step calls it for every pair whose boxes meet.
[[gnu::always_inline]] inline btScalar PointToCore(const ShapeCore& core, const btTransform& where,
                                                   const btVector3& c) {
  btVector3 local = where.invXform(c);
  switch (core.kind) {
    case ShapeCore::Kind::Box: {
      const btVector3& h = core.extent;
      btVector3 q(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                  btClamped(local.z(), -h.z(), h.z()));
      return (local - q).length2();
    }
    case ShapeCore::Kind::Capsule:
      return (local - ClosestOnSegment(-core.extent, core.extent, local)).length2();
    default:
      return local.length2();
  }
}

/// Squared distance from world point `c` to the core of a box, sphere or capsule placed at
/// `where` and the radius around that core. False for other shapes.
bool PointToCore(const btCollisionShape& shape, const btTransform& where, const btVector3& c,
                 btScalar& distance2, btScalar& radius);

/// True when a sphere (world centre, radius) touches `shape` placed at `where`.
bool SphereTouches(const btCollisionShape& shape, const btTransform& where, const btVector3& c,
                   btScalar r);

}  // namespace engine::detail
