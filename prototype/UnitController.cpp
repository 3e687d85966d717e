/*
 * Drives a unit on two tracks that share unitState and nearestEnemy: the Shoot coroutine searches,
 * fires and sets the state, while FixedUpdate walks and turns by what the coroutine left behind.
 * While the state is Shoot, Walk does nothing; the first pass that does not fire sets Move and
 * releases it. Death overrides both, since ChangeUnitState lets nothing leave that state, and a
 * delayed DeleteSelf then removes the object. setProductionBuilding has to run before Start, which
 * reads the building's first move point.
 */
#include "prototype/UnitController.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialization/Reflection.h"
#include "prototype/GameController.h"
#include "prototype/ProductionBuilding.h"
#include "prototype/TargetSearch.h"
#include "prototype/WeaponController.h"

namespace Legacy::Units {

namespace {
// Indexed by the numeric value of UnitState, so the order must follow the enum. The empty entry
// for Hit lets that state be stored without playing a clip.
constexpr std::array<const char*, 5> kStateAnimation{"Idle", "Move", "", "Shoot", "Death"};
}

void UnitController::setProductionBuilding(Production::ProductionBuilding* building) {
  _productionBuilding = building;
}

void UnitController::Start() {
  Damagable::Start();
  StartCoroutine(Shoot());
  animator = GetComponentInChildren<engine::Animator>();
  rigidbody = GetComponent<engine::Rigidbody>();
  // Fallback target: a unit without a building is already there, so Walk gives it nowhere to go.
  moveTarget = transform().position();
  if (!immovable && _productionBuilding) {
    const auto& point = enemy ? _productionBuilding->enemyFirstMovePoint
                              : _productionBuilding->friendlyFirstMovePoint;
    // The random sideways offset of up to 4 units spreads the units of one building around the
    // shared point.
    if (point)
      moveTarget = point->position() + engine::Vector3(engine::Random::Range(-4.0f, 4.0f), 0, 0);
  }
  unitState = UnitState::Idle;
}

void UnitController::FixedUpdate() {
  Walk();
  Turn();
}

// Works in two phases: at a distance of 1 or more it heads for moveTarget, and closer than that it
// picks the next target from the building's line.
void UnitController::Walk() {
  if (immovable || unitState == UnitState::Shoot || unitState == UnitState::Death) return;
  const engine::Vector3 here = transform().position();
  if (engine::Vector3::Distance(here, moveTarget) >= 1) {
    if (rigidbody) rigidbody->SetVelocity((moveTarget - here).normalized() * speed);
    ChangeUnitState(UnitState::Move);
    return;
  }
  if (!_productionBuilding) return;
  // The line lies 40 units ahead on z: for a building at z 10, friendly units get z 50 and enemy
  // units z -30. The x drawn below is a world coordinate around 0, not relative to the building.
  const float side = enemy ? -kLineOffset : kLineOffset;
  const float buildingZ = _productionBuilding->transform().position().z;
  // As the mode always had it: the sum, not the gap, is compared, so a unit at its line
  // keeps picking new points along it.
  if (std::fabs(here.z - buildingZ + side) > 2)
    moveTarget = engine::Vector3(engine::Random::Range(-3.0f, 3.0f), 0, buildingZ + side);
  else
    ChangeUnitState(UnitState::Idle);
}

void UnitController::Turn() {
  if (unitState == UnitState::Death) return;
  // A found target takes precedence over the walking direction, so a unit can face its enemy while
  // moving elsewhere.
  const engine::Vector3 goal = nearestEnemy ? nearestEnemy->position() : moveTarget;
  const engine::Vector3 dir = goal - transform().position();
  // A direction of almost no length gives no usable heading, so the rotation stays as it is.
  if (dir.magnitude() < 1e-5f) return;
  const engine::Quaternion look = engine::Quaternion::LookRotation(dir.normalized());
  // The unit turns by a share of the remaining angle: with a step of 0.02 s the share is 0.06, so
  // the turn slows as it nears the goal.
  transform().SetRotation(
      engine::Quaternion::Slerp(transform().rotation(), look, 3 * engine::Time::deltaTime()));
}

// Loops without an end of its own; death and base capture only hold back the firing, while the
// search goes on. The target pointer is not used after a wait, because the next pass looks it up
// again.
engine::Routine UnitController::Shoot() {
  for (;;) {
    const float radius = weapon ? weapon->searchRadius : 0;
    Damagable* target =
        TargetSearch::Nearest(transform().position(), radius, enemy ? "Friendly" : "Enemy");
    nearestEnemy = target ? &target->transform() : nullptr;
    // Without a GameController the mode counts as not capturing, so units may fire.
    const GameController* gc = GameController::main.get();
    const bool capture = gc && gc->state == GameController::GameState::captureBase;
    if (target && weapon && unitState != UnitState::Death && !capture) {
      const float wait = weapon->Shoot(*target);
      ChangeUnitState(UnitState::Shoot);
      co_await engine::WaitForSeconds(wait);
    } else {
      ChangeUnitState(UnitState::Move);
      co_await engine::WaitForSeconds(0.3f);
    }
  }
}

void UnitController::ChangeUnitState(UnitState state) {
  // Walk calls this on every step it moves, so the test for an unchanged state keeps the clip from
  // being started over each time.
  if (state == unitState || unitState == UnitState::Death) return;
  unitState = state;
  const char* clip = kStateAnimation[static_cast<size_t>(state)];
  if (animator && *clip) animator->Play(clip);
}

void UnitController::Death() {
  const int dead = engine::Layers::NameToLayer("Dead");
  // Leaving the side's layer takes the colliders on this object out of searches for "Friendly" or
  // "Enemy".
  if (dead >= 0)
    gameObject().SetLayer(dead);
  else
    engine::Log::Error("{}: died, but the scene has no layer \"Dead\"", gameObject().name());
  ChangeUnitState(UnitState::Death);
  DropGold();
  Invoke("DeleteSelf", kRemoveDelay);
}

void UnitController::DropGold() {
  if (!goldTemplate) return;
  engine::GameObject& piece = world().Instantiate(*goldTemplate, transform().position(),
                                                  engine::Quaternion::identity(), &transform());
  if (auto* body = piece.GetComponent<engine::Rigidbody>()) {
    // Drawn z first, one statement each: argument order is up to the compiler.
    const float z = -engine::Random::Range(0.99f, 1.99f);
    const float x = engine::Random::Range(-0.99f, 0.99f);
    // The piece flies up and towards world -z, whichever way the unit faces.
    body->SetVelocity(engine::Vector3(x, 5, z));
  }
}

void UnitController::DeleteSelf() {
  // Death can schedule several removals. A second pass would lower the building's unit count twice
  // for one unit and leave room for more units than its cap.
  if (removed_) return;
  removed_ = true;
  if (_productionBuilding) _productionBuilding->UnitDestroyed();
  if (rigidbody) rigidbody->detectCollisions = false;
  world().Destroy(gameObject());
}

void UnitController::Reflect(engine::Reflection<UnitController>& r) {
  r.Base<Damagable>();
  r.Field("speed", &UnitController::speed);
  r.Field("weapon", &UnitController::weapon);
  r.Field("immovable", &UnitController::immovable);
  r.Field("goldTemplate", &UnitController::goldTemplate).Optional();
  r.Field("animator", &UnitController::animator).Optional();
  r.Field("moveTarget", &UnitController::moveTarget);
  r.Field("rigidbody", &UnitController::rigidbody).Optional();
  r.Field("_productionBuilding", &UnitController::_productionBuilding).Optional();
  r.Field("nearestEnemy", &UnitController::nearestEnemy).Optional();
  r.Field("unitState", &UnitController::unitState);
  // Death invokes this method by its name, so the string here and the one there must match.
  r.Method("DeleteSelf", &UnitController::DeleteSelf);
}

}  // namespace Legacy::Units
