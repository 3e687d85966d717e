#pragma once
// BoundAirPlane: holds the flight area of the rewarded aeroplane, the world box of a renderer.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Bounds.h"

namespace engine {
template <class T>
class Reflection;
class Renderer;
}  // namespace engine

class BoundAirPlane : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<BoundAirPlane>& r);

  /// The holder last enabled.
  static inline engine::Ref<BoundAirPlane> Instance;

  engine::Ref<engine::Renderer> bounds;  // its world box is the flight area

  void OnEnable() override { Instance = this; }

  /// World box of Instance's renderer. Without one (a set-up fault) an empty box at the
  /// origin, so nothing lies inside but the origin itself.
  static engine::Bounds Bounds();
};
