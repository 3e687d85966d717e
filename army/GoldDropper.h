#pragma once
// GoldDropper: drops gold ingots where a hostile combatant falls (on its death, or at once
// when the field is cleared). Sits on the combatant's object or below it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class Target;
namespace GoldDigger {
class GoldIngot;
}

class GoldDropper : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<GoldDropper>& r);

  engine::Ref<Target> main;  // found at start: the nearest Target here or above
  int dropGoldCount = 0;
  engine::Ref<GoldDigger::GoldIngot> ignot;  // template of one ingot

  void Start() override;
  /// Creates dropGoldCount ingots 1 unit above the dropper; only for a hostile owner. The
  /// argument is not used (the signature of dieEvent).
  void Drop(Target* target);
};
