#pragma once
// LookCamera: turns its object each late step so that its front faces the camera (health bars,
// labels).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class LookCamera : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<LookCamera>& r);

  engine::Ref<engine::Transform> camera;  // none: the main camera, taken when enabled

  void OnEnable() override;
  void LateUpdate() override;
};
