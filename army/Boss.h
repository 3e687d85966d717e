#pragma once
// Boss: a large hostile combatant that walks to the hero's base spawn point and, while
// friendly combatants are in its sensor range, stands and strikes all of them once a second.
// Reaching the goal opens the fail window at once; after that it never walks or strikes again.
#include "combat/Target.h"

namespace engine {
template <class T>
class Reflection;
class Animator;
}  // namespace engine
class AgentMovement;

class Boss : public Target {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<Boss>& r);

  /// Seconds between strikes; distance to the goal (world units) that ends the run.
  static constexpr float kStrikePause = 1;
  static constexpr float kGoalDistance = 1;

  engine::Ref<engine::GameObject> hpBar;  // hidden until the first damage
  engine::Ref<AgentMovement> agent;
  int damage = 0;           // to each combatant in range per strike
  engine::Vector3 _target;  // the base zone's hero spawn point at start
  engine::Vector3 _start;   // own position at start, restored by ResetPos
  engine::Ref<engine::Animator> _animator;
  bool _walk = false;
  bool _block = false;     // a strike is under way
  bool _blockEnd = false;  // reached the goal: inert for good

  void Start() override;
  void Update() override;
  void TakeDamageIn(Target* attacker, int damage) override;

  /// Listener of the hero's ResetEvent: back to _start with full health (standing there once
  /// the goal was reached).
  void ResetPos();
  /// Starts one strike routine.
  void Attack();
  /// The bosses' goal: the base zone's hero spawn point, or `fallback` without one (set-up
  /// fault).
  static engine::Vector3 BaseSpawnPoint(engine::Vector3 fallback);

 private:
  engine::Routine Strike();
};
