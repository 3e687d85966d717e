/*
 * Runs the hero on three tracks that meet in shared fields. Update turns the pointer's drag into
 * the joystick handle's offset, and FixedUpdate reads that offset to walk. The Shoot coroutine
 * picks nearestEnemy and fires at it, while Aim turns the hero towards it in between. Mode changes
 * arrive through GameController's event, and both Death and a base's conquest move the hero with
 * PlaceAt.
 */
#include "prototype/PlayerController.h"

#include <cmath>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Text.h"
#include "prototype/TargetSearch.h"
#include "prototype/WeaponController.h"
#include "prototype/goldSink.h"

namespace Legacy {

void PlayerController::Awake() {
  instance = this;
  winUI = engine::GameObject::Find("WinUI");
}

void PlayerController::Start() {
  Damagable::Start();
  // Subscribed in Start and not in Awake, because GameController sets `main` in its own Awake,
  // which may run after this object's.
  if (GameController* gc = GameController::main.get())
    gc->OnChangeState.AddListener(this, "OnChangeState",
                                  [this](GameController::GameState s) { OnModeChanged(s); });
  if (winUI) winUI->SetActive(false);
  StartCoroutine(Shoot());
  body = GetComponent<engine::Rigidbody>();
  animator = GetComponentInChildren<engine::Animator>();
  ShowGold();
}

void PlayerController::Update() { DriveHandle(); }

void PlayerController::DriveHandle() {
  if (!joy) return;
  if (engine::Input::GetMouseButtonDown()) pressPosition_ = engine::Input::mousePosition();
  if (engine::Input::GetMouseButton()) {
    engine::Vector3 drag = engine::Input::mousePosition() - pressPosition_;
    drag.z = 0;
    // The clamp shortens a long drag but keeps its direction: 300, 400 pixels become 60, 80.
    joy->SetLocalPosition(engine::Vector3::ClampMagnitude(drag, kHandleRange));
  } else if (engine::Input::GetMouseButtonUp()) {
    joy->SetLocalPosition(engine::Vector3::zero());
  }
}

void PlayerController::FixedUpdate() {
  // Both calls turn the same transform, so the order counts: Aim's turn is applied on top of the
  // one Walk has just made.
  Walk();
  Aim();
}

void PlayerController::Walk() {
  engine::Vector3 handle = joy ? joy->localPosition() : engine::Vector3::zero();
  // The divisor matches kHandleRange, so a dragged handle gives a length from 0 to 1. A handle at
  // 60, 80 gives 0.6, 0.8, which at speed 5 is a velocity of 3 along x and 4 along z.
  const float dx = handle.x / 100, dy = handle.y / 100;
  if (std::sqrt(dx * dx + dy * dy) <= kDeadZone) {
    // Without this the body would keep the velocity of the last walking step.
    if (body) body->SetVelocity(engine::Vector3::zero());
    if (animator) animator->SetInteger("state", 0);
    return;
  }
  if (body) body->SetVelocity(engine::Vector3(dx * speed, 0, dy * speed));
  const engine::Quaternion look = engine::Quaternion::LookRotation(engine::Vector3(dx, 0, dy));
  transform().SetRotation(
      engine::Quaternion::Slerp(transform().rotation(), look, 5 * engine::Time::deltaTime()));
  if (animator) animator->SetInteger("state", 1);
}

void PlayerController::Aim() {
  if (!nearestEnemy) return;
  const engine::Vector3 dir = nearestEnemy->position() - transform().position();
  // Too short a vector has no usable direction to normalize and look along.
  if (dir.magnitude() < 1e-5f) return;
  // The gun is held at 45 degrees to the body.
  const engine::Quaternion look = engine::Quaternion::LookRotation(dir.normalized()) *
                                  engine::Quaternion::AngleAxis(45, engine::Vector3::up());
  transform().SetRotation(
      engine::Quaternion::Slerp(transform().rotation(), look, 3 * engine::Time::deltaTime()));
}

// Endless loop, so both branches have to wait or it would never give control back. The search runs
// once per wait, so the enemy Aim follows can be as old as the weapon's pause, or 0.3 s when no
// shot was fired.
engine::Routine PlayerController::Shoot() {
  for (;;) {
    const float radius = weapon ? weapon->searchRadius : 0;
    Damagable* target = TargetSearch::Nearest(transform().position(), radius, "Enemy");
    nearestEnemy = target ? &target->transform() : nullptr;
    if (target && weapon)
      co_await engine::WaitForSeconds(weapon->Shoot(*target));
    else
      co_await engine::WaitForSeconds(0.3f);
  }
}

// Does not call the base version, so the hero's object is kept and `instance` still refers to it.
// With no spawnPoint the hero revives where it stands. Health is refilled before UpdateHp, which
// then hides the bar.
void PlayerController::Death() {
  hp = maxHp;
  if (spawnPoint) PlaceAt(spawnPoint->position());
  UpdateHp();
}

void PlayerController::PlaceAt(engine::Vector3 position) {
  transform().SetPosition(position);
  // Drops the old velocity, so the hero does not slide away from the new place.
  if (body) body->SetVelocity(engine::Vector3::zero());
}

void PlayerController::OnModeChanged(GameController::GameState /*state*/) {
  // The mode's state as it is now, not the announced one: a listener before this one may
  // have moved it on.
  const GameController* gc = GameController::main.get();
  if (!gc) return;
  // waitAtLine matches neither branch, so the animation set in use stays.
  if (gc->state == GameController::GameState::captureBase) {
    if (animator) animator->SetRuntimeAnimatorController(animatorWeapon);
    if (gc->currentLine) gc->currentLine->gameObject().SetActive(false);
  } else if (gc->state == GameController::GameState::attack) {
    if (animator) animator->SetRuntimeAnimatorController(animatorUnarmed);
  }
}

// A negative amount takes gold away; the sum has no lower limit here.
void PlayerController::AddGoldAmount(int amount) {
  goldAmount += amount;
  ShowGold();
}

void PlayerController::ShowGold() {
  if (goldAmountText) goldAmountText->text = std::to_string(goldAmount);
}

void PlayerController::SetCurrentBuilding(goldSink* sink) { currentBuilding = sink; }

void PlayerController::ButtonUpgradeBuilding() {
  if (currentBuilding) currentBuilding->Upgrade();
}

// Goes through SetGameState, so the change is announced and OnModeChanged runs. It works from any
// state, not just from the wait at the line.
void PlayerController::ButtonStartAttack() {
  if (GameController* gc = GameController::main.get())
    gc->SetGameState(GameController::GameState::captureBase);
}

void PlayerController::Reflect(engine::Reflection<PlayerController>& r) {
  r.Base<Damagable>();
  r.Field("joy", &PlayerController::joy);
  r.Field("speed", &PlayerController::speed);
  r.Field("goldAmountText", &PlayerController::goldAmountText).Optional();
  r.Field("goldAmount", &PlayerController::goldAmount);
  r.Field("animatorUnarmed", &PlayerController::animatorUnarmed);
  r.Field("animatorWeapon", &PlayerController::animatorWeapon);
  r.Field("weapon", &PlayerController::weapon);
  r.Field("spawnPoint", &PlayerController::spawnPoint);
  r.Field("nearestEnemy", &PlayerController::nearestEnemy).Optional();
  r.Field("body", &PlayerController::body).Optional();
  r.Field("animator", &PlayerController::animator).Optional();
  r.Field("currentBuilding", &PlayerController::currentBuilding).Optional();
  r.Field("winUI", &PlayerController::winUI).Optional();
  r.Method("AddGoldAmount", &PlayerController::AddGoldAmount);
  r.Method("ButtonUpgradeBuilding", &PlayerController::ButtonUpgradeBuilding);
  r.Method("ButtonStartAttack", &PlayerController::ButtonStartAttack);
  r.Static("instance", &PlayerController::instance);
}

}  // namespace Legacy
