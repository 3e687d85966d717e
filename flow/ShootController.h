#pragma once
// ShootController: the combatant's gun. Follows the owner's changeTarget and, while a target
// is engaged, fires a homing bullet every coolDown seconds (or a pair of weaker ones with the
// group's double-bullet bonus).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
template <class T>
class Reflection;
}

class Target;
class BulletController;

class ShootController : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<ShootController>& r);

  engine::Ref<Target> main;
  float coolDown = 1;  // seconds between shots
  engine::Ref<engine::Transform> shootPoint;
  engine::Ref<BulletController> bulletPref;  // template of the bullet
  float speed = 10;                          // bullet speed, world units per second
  int damage = 1;

  engine::Ref<Target> target;
  bool isShooting = false;
  float timeReload = 0;  // seconds left before the next shot

  void Start() override;
  void Update() override;

  /// Damage of each bullet of a pair: three quarters, rounded half to even.
  static int PairDamage(int damage);

 protected:
  /// Fires one bullet of `damageIn` at `target`.
  virtual void Shoot(int damageIn);
  float pitch = 1.2f;

 private:
  void ChangeTarget(Target* targetIn);
  engine::Routine DoubleShoot(int damageIn);
};
