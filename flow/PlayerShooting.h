#pragma once
// PlayerShooting: the hero's shooter. The gun of the hero's damage level decides the damage,
// the time between bullets, the muzzle and the depth of the hero's sensor box; the base's
// damage, cool-down and bonuses play no part.
#include <vector>

#include "combat/Gun.h"
#include "flow/ShootController.h"

namespace engine {
template <class T>
class Reflection;
class Animator;
}  // namespace engine

class PlayerShooting : public ShootController {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<PlayerShooting>& r);

  static inline engine::Ref<PlayerShooting> Instance;

  /// Weapon tiers in list order (ascending damageUnlock); the first must unlock at level 0.
  std::vector<Gun> guns;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> checkerBox;  // the hero's sensor box
  Gun curGun;  // the gun held: picked from guns by UpgradeGun (at start and on each upgrade)

  void Start() override;
  /// Fires every curGun.coolDown seconds while a target is engaged.
  void Update() override;
  /// Selects and shows the gun of the current damage level (start, after a damage upgrade).
  void UpgradeGun();
  /// Index in `guns` of the gun held at damage level `level`: the last one unlocked (-1: none).
  int GunIndexFor(int level) const;

 protected:
  void Shoot(int damageIn) override;
};
