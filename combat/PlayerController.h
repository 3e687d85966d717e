#pragma once
// PlayerController: the hero, the friendly combatant the player steers. Finds targets with the
// common nearest-target search; never destroyed by its death (the fail window opens instead).
#include "combat/Target.h"

namespace engine {
template <class T> class Reflection;
}

class AgentMovement;

class PlayerController : public Target {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<PlayerController>& r);

  static inline engine::Ref<PlayerController> Instance;

  /// Raised when the hero is reset after a failure.
  engine::Event<> ResetEvent;
  engine::Ref<AgentMovement> movement;
  float speedHealthUp = 0.5f;  // seconds per regenerated health point
  bool healthRegen = false;
  float HRTimer = 0;

  void Awake() override { Instance = this; }
  void Start() override;

  /// Full health; raises changeHealth(maxHp, maxHp).
  void HealthUp();
  /// Puts the hero on the base zone's spawn point.
  void ResetPlayerPosition();
  /// Restart after a failure: spawn point, full health, a third of the money, ResetEvent.
  void ResetPlayer();
  void Hide() { gameObject().SetActive(false); }
  void Show() { gameObject().SetActive(true); }
  void Show(engine::Vector3 pos);

  void Die() override;
  void RemoveTarget(Target* target) override { RemoveTargetAndRetarget(target); }

 protected:
  void TargetDie(Target* target) override;
};
