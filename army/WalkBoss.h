#pragma once
// WalkBoss: a hostile combatant that only walks to the hero's base spawn point; on arrival it
// explodes and, 1 s later, opens the fail window.
#include "combat/Target.h"

namespace engine {
template <class T>
class Reflection;
class ParticleSystem;
}  // namespace engine
class AgentMovement;

class WalkBoss : public Target {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<WalkBoss>& r);

  /// Seconds from the explosion to the fail window.
  static constexpr float kFailDelay = 1;

  engine::Ref<engine::GameObject> hpBar;  // hidden until the first damage
  engine::Ref<AgentMovement> agent;
  engine::Ref<engine::ParticleSystem> boom;  // explosion at the goal
  engine::Vector3 _target;                   // the base zone's hero spawn point at start
  bool _block = false;                       // the goal has been reached

  void Start() override;
  void Update() override;
  void TakeDamageIn(Target* attacker, int damage) override;

  /// Starts the fail routine: explosion, 1 s of game time, the fail window.
  void Fail();

 private:
  engine::Routine FailRoutine();
};
