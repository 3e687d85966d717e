#pragma once
// Checker: the sensing volume of a combatant. Reports hostile combatants entering and leaving
// its trigger to the owner's AddTarget / RemoveTarget.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class Target;

class Checker : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<Checker>& r);

  engine::Ref<Target> main;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
