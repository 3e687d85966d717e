#pragma once
// UnitController: a unit of a production building. Walks to its side's first move point, then
// along its line 40 units ahead of the building, turns to its target and shoots it; on death
// it drops a gold piece and is removed 5 seconds later.
#include <array>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector.h"
#include "prototype/Damagable.h"

namespace engine {
template <class T>
class Reflection;
template <class E>
struct EnumNames;
class Animator;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace Legacy::Production {
class ProductionBuilding;
}

namespace Legacy::Units {
class WeaponController;

class UnitController : public Damagable {
 public:
  enum class UnitState { Idle = 0, Move = 1, Hit = 2, Shoot = 3, Death = 4 };

  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<UnitController>& r);

  /// Seconds from death to removal.
  static constexpr float kRemoveDelay = 5;
  /// Distance of a unit's line ahead of its building (friendly +z, enemy -z), world units.
  static constexpr float kLineOffset = 40;

  // ---- Scene data ----
  /// World units per second.
  float speed = 3;
  engine::Ref<WeaponController> weapon;
  bool immovable = false;
  engine::Ref<engine::GameObject> goldTemplate;

  // ---- State ----
  engine::Ref<engine::Animator> animator;
  engine::Vector3 moveTarget;
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<Production::ProductionBuilding> _productionBuilding;
  engine::Ref<engine::Transform> nearestEnemy;
  UnitState unitState = UnitState::Idle;

  void Start() override;
  void FixedUpdate() override;
  /// Layer "Dead", state Death, a gold piece dropped, DeleteSelf in 5 s. Runs again on every
  /// later hit; the unit is still removed once.
  void Death() override;

  /// The building that spawned the unit; called before the unit's Start.
  void setProductionBuilding(Production::ProductionBuilding* building);
  /// Stores `state` and plays its animation; ignored when unchanged or after Death.
  void ChangeUnitState(UnitState state);
  /// The timed removal: the building's count drops, collisions stop, the object goes.
  void DeleteSelf();

 private:
  engine::Routine Shoot();
  void Walk();
  void Turn();
  void DropGold();
  bool removed_ = false;
};

}  // namespace Legacy::Units

template <>
struct engine::EnumNames<Legacy::Units::UnitController::UnitState> {
  static constexpr std::array names{"Idle", "Move", "Hit", "Shoot", "Death"};
};
