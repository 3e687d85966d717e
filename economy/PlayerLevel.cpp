/*
 * Binds the four numbers of a hero upgrade row to scene keys matching their member names.
 */
#include "economy/PlayerLevel.h"

#include "platform/serialization/Reflection.h"

void PlayerLevel::Reflect(engine::Reflection<PlayerLevel>& r) {
  r.Field("costHp", &PlayerLevel::costHp);
  r.Field("costDamage", &PlayerLevel::costDamage);
  r.Field("hp", &PlayerLevel::hp);
  r.Field("damage", &PlayerLevel::damage);
}
