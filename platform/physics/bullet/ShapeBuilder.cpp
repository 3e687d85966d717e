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
      btScalar cyl = std::max<btScalar>(0, s.height - 2 * r);
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
  }
  return nullptr;
}

namespace {
btVector3 ClosestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p) {
  btVector3 ab = b - a;
  btScalar len2 = ab.length2();
  btScalar t = len2 > 0 ? btClamped((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : 0;
  return a + ab * t;
}
}  // namespace

bool PointToCore(const btCollisionShape& shape, const btTransform& where, const btVector3& c,
                 btScalar& distance2, btScalar& radius) {
  btVector3 local = where.invXform(c);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      btVector3 q(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                  btClamped(local.z(), -h.z(), h.z()));
      distance2 = (local - q).length2();
      radius = 0;
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      distance2 = local.length2();
      radius = static_cast<const btSphereShape&>(shape).getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& cap = static_cast<const btCapsuleShape&>(shape);
      btVector3 axis(0, 0, 0);
      axis[cap.getUpAxis()] = cap.getHalfHeight();
      distance2 = (local - ClosestOnSegment(-axis, axis, local)).length2();
      radius = cap.getRadius();
      return true;
    }
    default:
      return false;
  }
}

bool SphereTouches(const btCollisionShape& shape, const btTransform& where, const btVector3& c,
                   btScalar r) {
  btScalar d2 = 0, radius = 0;
  return PointToCore(shape, where, c, d2, radius) && d2 <= (r + radius) * (r + radius);
}

}  // namespace engine::detail
