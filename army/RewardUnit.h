#pragma once
// RewardUnit: the rewarded battle unit. Placed disabled; enabled when the ride begins, it
// takes the "Player" tag, the hero's canvas and regeneration effect, follows the joystick and
// fights by itself until it dies (the hero comes back where it was hidden) or the zone being
// fought is captured (the hero comes back at the unit).
#include "combat/Target.h"

namespace engine {
template <class T>
class Reflection;
}
class AgentMovement;

class RewardUnit : public Target {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<RewardUnit>& r);

  /// Local positions of the lent hero canvas and regeneration effect on the unit, and of the
  /// effect when given back to the hero.
  static constexpr engine::Vector3 kCanvasOnUnit{0, 4, 0};
  static constexpr engine::Vector3 kRegenOnUnit{0, 1, 0};
  static constexpr engine::Vector3 kRegenOnHero{0, 1.8f, 0};

  engine::Ref<AgentMovement> agent;
  engine::Ref<engine::GameObject> hpBar;   // shown at the first damage
  bool useAutoFire = false;                // face the target rather than the way it goes
  float speedHealthUp = 0.5f;              // seconds between regeneration steps
  engine::Ref<engine::Transform> _handle;  // the joystick knob
  float HRTimer = 0;                       // seconds to the next regeneration step

  void Start() override;
  void Update() override;
  void TakeDamageIn(Target* attacker, int damage) override;
  void RemoveTarget(Target* target) override;

  /// Ends the ride; with `tpPlayer` the hero reappears at the unit.
  void EndUse(bool tpPlayer);
  /// Listener of the fought zone's endLevelEvent.
  void EndWithTp() { EndUse(true); }

 protected:
  void DieEvent(Target* /*target*/) override { EndUse(false); }
  void TargetDie(Target* target) override;

 private:
  void RegenerationStep();
  void Steer();
};
