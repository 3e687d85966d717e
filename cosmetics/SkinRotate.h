#pragma once
// SkinRotate: the skin screen's preview model turns about its vertical axis while the player
// drags across it. Unscaled time, so it turns while the screen holds the game paused.
#include "platform/core/Behaviour.h"

namespace engine {
template <class T>
class Reflection;
}

class SkinRotate : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<SkinRotate>& r);

  float multiple = 1;  // degrees per pixel per unscaled second of drag
  bool _active = false;
  float _mouseStart = 0;  // pointer x (pixels) at the drag's last frame

  /// A press on the model's collider starts the drag.
  void OnPointerDown() override;
  void Update() override;
};
