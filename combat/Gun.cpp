/*
 * Ties one weapon tier's scene keys to its fields, so a renamed key breaks existing scenes.
 */
#include "combat/Gun.h"

#include "platform/serialization/Reflection.h"

void Gun::Reflect(engine::Reflection<Gun>& r) {
  r.Field("gun", &Gun::gun);
  r.Field("damageUnlock", &Gun::damageUnlock);
  r.Field("damage", &Gun::damage);
  r.Field("coolDown", &Gun::coolDown);
  r.Field("range", &Gun::range);
}
