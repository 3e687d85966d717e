#pragma once
// PlayerController: the hero, the friendly combatant the player steers. Each frame it walks one
// step towards the joystick knob's offset, faces its walking direction while the pointer is
// held (its target once released), and regains health in a friendly base area. Finds targets
// with the common nearest-target search; never destroyed by its death (the fail window opens).
#include "combat/Target.h"

namespace engine {
template <class T>
class Reflection;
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
  float HRTimer = 0;  // seconds to the next regenerated point
  /// The joystick knob (Handle::Instance at start); its local x, y (within 100) steer the hero.
  engine::Ref<engine::Transform> _handle;

  void Awake() override { Instance = this; }
  /// Base start, then the maximum health of the stored health level and the first search.
  void Start() override;
  void Update() override;

  /// World offset of the next step for a knob at local (hx, hy): (hx / 100, 0, hy / 100).
  static engine::Vector3 StepOffset(engine::Vector3 knobLocal);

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

 private:
  void RegenerationStep();
  void Steer();
};
