/*
 * Records a taken bonus in up to two places: a flag in types and a running total. The five UI
 * methods are fixed-argument entries to Apply, which makes both changes.
 */
#include "economy/SpawnerBonuses.h"

#include "platform/serialization/Reflection.h"

namespace Bonuses {

void SpawnerBonuses::Reflect(engine::Reflection<SpawnerBonuses>& r) {
  r.Field("types", &SpawnerBonuses::types);
  // These keys differ from the totals below only in the case of the first letter: healthUp is the
  // amount of one choice, HealthUp the sum so far.
  r.Field("healthUp", &SpawnerBonuses::healthUp);
  r.Field("speedUp", &SpawnerBonuses::speedUp);
  r.Field("fireRateUp", &SpawnerBonuses::fireRateUp);
  r.Field("damageUp", &SpawnerBonuses::damageUp);
  r.Field("HealthUp", &SpawnerBonuses::HealthUp);
  r.Field("SpeedUp", &SpawnerBonuses::SpeedUp);
  r.Field("FireRateUp", &SpawnerBonuses::FireRateUp);
  r.Field("DamageUp", &SpawnerBonuses::DamageUp);
  r.Method("HealthUpUI", &SpawnerBonuses::HealthUpUI);
  r.Method("DamgeUpUI", &SpawnerBonuses::DamgeUpUI);
  r.Method("SpeedUpUI", &SpawnerBonuses::SpeedUpUI);
  r.Method("DoubleUpUI", &SpawnerBonuses::DoubleUpUI);
  r.Method("FireRateUpUI", &SpawnerBonuses::FireRateUpUI);
}

void SpawnerBonuses::Apply(TypeBonus bonus) {
  // Setting a flag again changes nothing, but the totals still grow: with healthUp at 5, two
  // HealthUp choices leave one flag and add 10.
  types |= bonus;
  switch (bonus) {
    case TypeBonus::HealthUp:
      HealthUp += healthUp;
      break;
    case TypeBonus::DamageUp:
      DamageUp += damageUp;
      break;
    case TypeBonus::SpeedUp:
      SpeedUp += speedUp;
      break;
    case TypeBonus::FireRateUp:
      FireRateUp += fireRateUp;
      break;
    // This bonus has no amount, so the flag set above is its only record.
    case TypeBonus::DoubleBullet:
      break;
  }
}

}  // namespace Bonuses
