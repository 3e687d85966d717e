/*
 * Compares one item's id each frame with the catalogue's unlocked list and worn id, and switches
 * two marks to match, with no subscription to keep.
 */
#include "cosmetics/SkinBadge.h"

#include <algorithm>

#include "cosmetics/SkinChanger.h"
#include "platform/core/GameObject.h"
#include "platform/serialization/Reflection.h"

void SkinBadge::Update() {
  const SkinChanger::IdList& unlocked =
      hat ? SkinChanger::IdHatUnlock() : SkinChanger::IdMaterialUnlock();
  // An id outside the catalogue is in no list and so shows as locked.
  bool locked = std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end();
  bool wearing = (hat ? SkinChanger::HatId() : SkinChanger::BodyId()) == id;
  if (lock && lock->activeSelf() != locked) lock->SetActive(locked);
  if (worn && worn->activeSelf() != wearing) worn->SetActive(wearing);
}

void SkinBadge::Reflect(engine::Reflection<SkinBadge>& r) {
  r.Field("hat", &SkinBadge::hat);
  r.Field("id", &SkinBadge::id);
  r.Field("lock", &SkinBadge::lock);
  r.Field("worn", &SkinBadge::worn);
}
