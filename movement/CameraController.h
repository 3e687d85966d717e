#pragma once
// CameraController: the follow camera. (Thin for now: the win zoom only.)
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
template <class T> class Reflection;
}

class CameraController : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<CameraController>& r);

  static inline engine::Ref<CameraController> Instance;
  float zoomTime = 1;  // seconds

  void Awake() override { Instance = this; }
  /// Zooms on the hero; the returned routine ends after zoomTime seconds.
  engine::RoutineHandle ZoomToPlayer();

 private:
  engine::Routine Zoom();
};
