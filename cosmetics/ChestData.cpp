/*
 * Ties a chest's scene keys to its hat and material fields.
 */
#include "cosmetics/ChestData.h"

#include "platform/serialization/Reflection.h"

void ChestData::Reflect(engine::Reflection<ChestData>& r) {
  r.Field("HatId", &ChestData::HatId);
  r.Field("HatObj", &ChestData::HatObj);
  r.Field("MatId", &ChestData::MatId);
  r.Field("Mat", &ChestData::Mat);
}
