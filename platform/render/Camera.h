#pragma once
// Camera: a perspective view of the scene. The enabled camera tagged "MainCamera" is
// Camera::main(); pointer rays and the window's view come from it.
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ray.h"

namespace engine {

class Camera : public Behaviour {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  /// The first active, enabled camera tagged "MainCamera", or nullptr.
  static Camera* main();

  /// Width over height of the screen it draws to.
  float aspect() const;
  /// The ray from the camera through a screen point (pixels, origin bottom-left).
  Ray ScreenPointToRay(Vector2 pixels) const;
  /// Screen pixels (origin bottom-left) of a world point; z is the distance along the view.
  Vector3 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace engine
