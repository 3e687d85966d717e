#pragma once
#include "platform/core/Vector.h"

namespace engine {

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
