#pragma once
// WeaponController: the gun of a unit or the hero. Each shot is a homing bullet copied from
// bulletTemplate at the muzzle.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class GameObject;
class Transform;
}  // namespace engine

namespace Legacy {
class Damagable;
}

namespace Legacy::Units {

class WeaponController : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<WeaponController>& r);

  /// Seconds from one shot to the next.
  float shootSpeed = 1;
  int damage = 1;
  engine::Ref<engine::GameObject> bulletTemplate;
  /// The muzzle; bullets start there, unrotated.
  engine::Ref<engine::Transform> weaponPos;
  /// World units within which the owner looks for targets.
  float searchRadius = 3;

  /// Fires one bullet at `target` (it follows the target's onDestroy) and returns shootSpeed,
  /// the caller's wait before the next shot.
  float Shoot(Damagable& target);
};

}  // namespace Legacy::Units
