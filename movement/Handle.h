#pragma once
// Handle: the joystick knob. Publishes its transform class-wide; the hero and the rewarded
// unit read its local x and y (within 100 of the joystick's centre) as their steering.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class Handle : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<Handle>& r);

  /// The knob's own transform, set at creation.
  static inline engine::Ref<engine::Transform> Instance;

  void Awake() override { Instance = &transform(); }
};
