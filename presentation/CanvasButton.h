#pragma once
// CanvasButton: a button on a 3D object; a press on its collider calls onClick.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace engine {
template <class T>
class Reflection;
}

class CanvasButton : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<CanvasButton>& r);

  bool interactable = true;  // presses count only while set
  engine::Event<> onClick;

  void OnPointerDown() override {
    if (interactable) onClick.Invoke();
  }
};
