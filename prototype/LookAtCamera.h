#pragma once
// LookAtCamera: keeps its object turned towards the main camera (health bars, labels), with
// world down as the up hint so flat sprites face the camera the right way round.
#include "platform/core/Behaviour.h"

namespace engine {
template <class T>
class Reflection;
}

namespace Legacy {

class LookAtCamera : public engine::Behaviour {
 public:
  static void Reflect(engine::Reflection<LookAtCamera>& r);

  /// After the camera has moved this frame.
  void LateUpdate() override;
};

}  // namespace Legacy
