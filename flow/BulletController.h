#pragma once
// BulletController: a homing bullet. Flies at a point one unit above its target, deals its
// damage on arrival and vanishes; vanishes at once when the target dies or is destroyed.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Gradient.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Renderer;
class TrailRenderer;
}  // namespace engine
class Target;

class BulletController : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<BulletController>& r);

  engine::Ref<engine::Renderer> render;
  engine::Ref<engine::TrailRenderer> line;
  engine::Gradient friend_;  // trail colours for a friendly shooter ("friend" in scene data)
  engine::Gradient enemy;
  engine::Ref<Target> target;
  engine::Ref<Target> main;
  float speed = 10;
  int damage = 1;

  /// Called once, right after the bullet is copied from its template.
  void Init(Target* mainIn, Target* targetIn, float speedIn, int damageIn);
  void LostTarget(Target* targetIn);
  void Update() override;
};
