#pragma once
// SpawnerBonuses: the bonus set of one army group (a unit spawner or a cannon). Taking a bonus
// sets its flag and, for the four with an amount, adds the set's increment to a running total.
// Units read the totals at their start; cannons at every reload and shot.
#include "economy/TypeBonus.h"
#include "platform/core/Behaviour.h"

namespace engine {
template <class T>
class Reflection;
}

namespace Bonuses {

class SpawnerBonuses : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<SpawnerBonuses>& r);

  /// The bonuses taken so far (starts from the scene's flags).
  TypeBonus types{};
  // Increments of one choice of each bonus.
  int healthUp = 0;
  float speedUp = 0;
  float fireRateUp = 0;  // seconds
  int damageUp = 0;

  // Running totals of the bonuses taken; read by the group's units and cannons, written only
  // by Apply.
  int HealthUp = 0;
  float SpeedUp = 0;
  float FireRateUp = 0;
  int DamageUp = 0;

  /// Takes a bonus: sets its flag and adds its increment. Taking one twice adds twice.
  void Apply(TypeBonus bonus);
  void HealthUpUI() { Apply(TypeBonus::HealthUp); }
  void DamgeUpUI() { Apply(TypeBonus::DamageUp); }
  void SpeedUpUI() { Apply(TypeBonus::SpeedUp); }
  void DoubleUpUI() { Apply(TypeBonus::DoubleBullet); }
  void FireRateUpUI() { Apply(TypeBonus::FireRateUp); }
};

}  // namespace Bonuses
