#pragma once
// PlayerController (line-push mode): the hero. Walks where the on-screen joystick's handle
// points, aims and shoots at the nearest enemy by itself, carries gold for the upgrade
// stations and respawns at the last conquered base when its health runs out.
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector.h"
#include "prototype/Damagable.h"
#include "prototype/GameController.h"

namespace engine {
template <class T>
class Reflection;
class Animator;
class GameObject;
class Rigidbody;
class Text;
}  // namespace engine

namespace Legacy {
namespace Units {
class WeaponController;
}
class goldSink;

class PlayerController : public Damagable {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<PlayerController>& r);

  /// The hero, set at creation.
  static inline engine::Ref<PlayerController> instance;

  /// Handle offsets up to this length (handle units, divided by 100 for the walk) stand still.
  static constexpr float kDeadZone = 0.1f;
  /// Pointer travel in screen pixels that moves the handle to full deflection (100 units).
  static constexpr float kHandleRange = 100;

  // ---- Scene data ----
  /// The joystick's handle; its local x and y over 100 are the walking direction and share
  /// of speed. The hero moves it itself from the pointer's drag.
  engine::Ref<engine::Transform> joy;
  /// World units per second at full deflection.
  float speed = 5;
  engine::Ref<engine::Text> goldAmountText;
  /// Gold carried; the scene gives the starting amount.
  int goldAmount = 0;
  /// Animation sets outside and inside the capture state.
  engine::AnimatorControllerPtr animatorUnarmed;
  engine::AnimatorControllerPtr animatorWeapon;
  engine::Ref<Units::WeaponController> weapon;
  /// Respawn point; conquests move it.
  engine::Ref<engine::Transform> spawnPoint;

  // ---- State ----
  engine::Ref<engine::Transform> nearestEnemy;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::Animator> animator;
  /// The upgrade station last entered.
  engine::Ref<goldSink> currentBuilding;
  /// The object named "WinUI", hidden at start.
  engine::Ref<engine::GameObject> winUI;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  /// Full health at spawnPoint; the mode goes on.
  void Death() override;

  void AddGoldAmount(int amount);
  void SetCurrentBuilding(goldSink* sink);
  /// Bound to a button: the current station's Upgrade().
  void ButtonUpgradeBuilding();
  /// Bound to a button: the mode moves to the capture of the enemy base.
  void ButtonStartAttack();
  /// Moves the hero (and its body) to `position`.
  void PlaceAt(engine::Vector3 position);

 private:
  engine::Routine Shoot();
  void OnModeChanged(GameController::GameState state);
  /// Drags the handle with the pointer: the offset from the press, at most kHandleRange.
  void DriveHandle();
  void Walk();
  void Aim();
  void ShowGold();
  engine::Vector3 pressPosition_;
};

}  // namespace Legacy
