#pragma once
// BulletController (line-push mode): a homing bullet. Flies to a point 1.5 units above its
// target and hits on arrival; once the target is destroyed it flies on to the last point it
// knew and vanishes there without a hit.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace engine {
template <class T>
class Reflection;
}

namespace Legacy {
class Damagable;

class BulletController : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<BulletController>& r);

  /// Distance from its point at which the bullet counts as arrived, world units.
  static constexpr float kArriveDistance = 0.5f;
  /// Height above the target's origin the bullet aims at.
  static constexpr float kAimHeight = 1.5f;

  /// World units per second (template set-up).
  float speed = 10;
  int damage = 1;
  engine::Ref<Damagable> target;
  /// The point it flies to.
  engine::Vector3 lastPos;
  /// The target was destroyed: no hit on arrival.
  bool enemyDied = false;

  /// Called by the weapon right after copying the bullet. `enemy` is the shooter's side; the
  /// mode's bullets look the same for both.
  void Init(Damagable* targetIn, bool enemy, int damageIn);
  /// Listener of the target's onDestroy.
  void EnemyDie() { enemyDied = true; }
  void Update() override;
};

}  // namespace Legacy
