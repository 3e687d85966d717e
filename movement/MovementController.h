#pragma once
// MovementController: moves a rigid body by a stored 2D input each physics step and turns it
// about the vertical axis towards `look`, or along its velocity. Scene data decides whether
// anything uses it: no game code writes `move`.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class Animator;
class Rigidbody;
}  // namespace engine

class MovementController : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<MovementController>& r);

  engine::Ref<engine::Animator> animator;  // receives the float "velocity"
  engine::Ref<engine::Rigidbody> body;
  /// Factor applied to `move` each physics step and stored back, so the input grows (or
  /// decays) geometrically unless something rewrites it.
  float speed = 1;
  engine::Vector2 move;                 // x to world x, y to world z
  engine::Ref<engine::Transform> look;  // point to face; none: face along the velocity

  void FixedUpdate() override;
};
