#pragma once
// BaseTrigger: the base area of a zone. While the hero stands in it and the zone is friendly,
// the hero regenerates health; a zone won with the hero inside starts it at the win.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}
class Level;

class BaseTrigger : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<BaseTrigger>& r);

  engine::Ref<Level> level;  // found each time it is enabled
  bool playerInZone = false;

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void ChangeState(bool isFriendly);
  void ChangeHealthRegen(bool state);
};
