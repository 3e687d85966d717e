#pragma once
// HpBar: fills an image with its combatant's health fraction, in the side colour.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Image;
}
class Target;

class HpBar : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<HpBar>& r);

  engine::Ref<Target> target;  // found at start: the nearest Target on this object or above
  engine::Ref<engine::Image> fill;

  void Start() override;
  void ChangeHealth(int health, int maxHealth);

 private:
  void ApplySideColour();
};
