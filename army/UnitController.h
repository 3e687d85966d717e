#pragma once
// UnitController: one soldier, car, tank or aeroplane of either side. Marches along the chain
// in 5-unit steps, stops to fight the nearest hostile combatant its sensor reported, resumes
// when that target is gone, and dies with its animation one second after its health runs out.
#include <vector>

#include "combat/Target.h"
#include "platform/core/RuntimeOnly.h"
#include "platform/core/Vector.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Renderer;
}
class AgentMovement;

class UnitController : public Target {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<UnitController>& r);

  UnitController() = default;
  UnitController(const UnitController& other) = default;

  // ---- Scene data ----
  std::vector<engine::Ref<engine::Renderer>> renderers;  // recoloured to the side by Init
  engine::Ref<AgentMovement> agent;
  engine::Ref<engine::GameObject> hpBar;  // starts hidden, shown at the first damage
  /// Placed hostile by the scene instead of spawned; never attacks towers.
  bool miniBoss = false;
  engine::Vector3 _startPos;

  /// Side and bonus set; called by the spawner between creating the unit and its start.
  void Init(bool isEnemyIn, ::Bonuses::SpawnerBonuses* bonuses);

  void Start() override;
  void Update() override;
  void TakeDamageIn(Target* attacker, int damage) override;
  void Die() override;
  void RemoveTarget(Target* target) override;

  /// Back to the start position at full health (miniBoss units, on the hero's reset).
  void Restart();
  /// The field is cleared (end of a win): drops gold, removes the unit at once.
  void Destr();

  engine::Vector3 targetPoint() const { return targetPoint_; }

 protected:
  /// The next march point: x random across the fought zone's band, y 0, z 5 units on (towards
  /// growing z for friendly units).
  virtual engine::Vector3 TakeDestination();
  /// 5 units along the unit's marching direction from its own z.
  float NextZ() const;
  void TargetDie(Target* target) override;

  engine::Vector3 targetPoint_;

 private:
  void Move();
  void MarchOn();
  void StartSearch();
  engine::Routine FindEnemy();
  /// The nearest entry of targets this unit may attack (a miniBoss skips towers).
  Target* NearestUsable() const;
  void Engage(Target& target);
  engine::Routine DieRoutine();
  engine::RuntimeOnly<bool> searchPending_;  // a copy has no search waiting
};
