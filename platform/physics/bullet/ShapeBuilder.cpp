/*
 * Turns collider descriptions into Bullet shapes and measures how far a point lies from such a
 * shape. The distance tests reduce a shape to a core and a radius around it, then compare squared
 * distances, so no square root is taken. Shapes other than boxes, spheres and capsules have no
 * core and never count as touched.
 */
#include "platform/physics/bullet/ShapeBuilder.h"

#include <algorithm>

namespace engine::detail {

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  // Bullet dislikes degenerate shapes; a hair of thickness keeps flat boxes working.
  constexpr btScalar kMin = 1e-3f;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      btVector3 h(std::max(s.halfExtents.x, kMin), std::max(s.halfExtents.y, kMin),
                  std::max(s.halfExtents.z, kMin));
      auto box = std::make_unique<btBoxShape>(h);
      // The default margin (0.04) is taken from inside the box; thin boxes need a smaller one.
      box->setMargin(std::min<btScalar>(0.04f, h.minAxis() * 0.5f));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kMin));
    case ColliderShape::Kind::Capsule: {
      btScalar r = std::max(s.radius, kMin);
      // Bullet's capsule height leaves out the round ends: height 2 with radius 0.5 gives 1, and
      // height 0.6 gives 0, a sphere.
      btScalar cyl = std::max<btScalar>(0, s.height - 2 * r);
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
  }
  return nullptr;
}

ShapeCore CoreOf(const btCollisionShape& shape) {
  ShapeCore core;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      core.kind = ShapeCore::Kind::Box;
      // The margin lies inside these extents, so the radius stays 0.
      core.extent = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      core.kind = ShapeCore::Kind::Sphere;
      core.radius = static_cast<const btSphereShape&>(shape).getRadius();
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& cap = static_cast<const btCapsuleShape&>(shape);
      core.kind = ShapeCore::Kind::Capsule;
      // The other two axes stay 0, so the segment runs from -extent to extent through the centre.
      core.extent[cap.getUpAxis()] = cap.getHalfHeight();
      core.radius = cap.getRadius();
      break;
    }
    default:
      break;
  }
  return core;
}

bool PointToCore(const btCollisionShape& shape, const btTransform& where, const btVector3& c,
                 btScalar& distance2, btScalar& radius) {
  ShapeCore core = CoreOf(shape);
  // Leaves both outputs as they were.
  if (core.kind == ShapeCore::Kind::None) return false;
  distance2 = PointToCore(core, where, c);
  radius = core.radius;
  return true;
}

bool SphereTouches(const btCollisionShape& shape, const btTransform& where, const btVector3& c,
                   btScalar r) {
  btScalar d2 = 0, radius = 0;
  // Exact contact counts: radii 0.5 and 0.5 touch at d2 = 1.
  return PointToCore(shape, where, c, d2, radius) && d2 <= (r + radius) * (r + radius);
}

}  // namespace engine::detail
