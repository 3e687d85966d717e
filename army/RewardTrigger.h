#pragma once
// RewardTrigger: the offer volume of a rewarded battle unit (on the unit's object or below).
// The hero walking in opens the offer window; walking out closes it.
#include "platform/core/Behaviour.h"

namespace engine {
template <class T>
class Reflection;
}

class RewardTrigger : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<RewardTrigger>& r);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
