/*
 * Binds a price row's label and cost list to scene data.
 */
#include "economy/LevelsCost.h"

#include "platform/serialization/Reflection.h"

void LevelsCost::Reflect(engine::Reflection<LevelsCost>& r) {
  r.Field("name", &LevelsCost::name);
  r.Field("costs", &LevelsCost::costs);
}
