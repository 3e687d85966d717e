#pragma once
// SoundManager: plays the game's sound effects by name. Shot sounds have cool-downs (one for
// the hero, one for every other shooter) so rapid fire does not stack; a shot asked for during
// its cool-down is dropped.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class AudioSource;
}

class SoundManager : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<SoundManager>& r);

  static inline engine::Ref<SoundManager> Instance;

  engine::Ref<engine::AudioSource> shoot, shootEnemy, explosion, upgrade, flag, chest, chestGold;
  float kdShoot = 0.1f;       // least seconds between two hero shot sounds
  float kdShootEnemy = 0.1f;  // least seconds between two other shot sounds
  float _kdShoot = 0;
  float _kdShootEnemy = 0;

  void Awake() override { Instance = this; }
  void Update() override;

  void Shoot(float pitch);
  void ShootEnemy(float pitch);
  void Explosion();
  void UpgradeBarak();
  void FlagUp();
  void OpenChes(bool gold);
};
