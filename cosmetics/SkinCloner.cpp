/*
 * Mirrors the hero's look onto a second model: the same Change step runs once on enabling, with
 * the current look, and then for each announced change.
 */
#include "cosmetics/SkinCloner.h"

#include "cosmetics/SkinChanger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/serialization/Reflection.h"

void SkinCloner::OnEnable() {
  // Owner and operation name together identify the listener, so OnDisable must pass the same
  // "Change".
  SkinChanger::SubscribeOnChange(this, "Change",
                                 [this](int hat, const engine::MaterialPtr& m) { Change(hat, m); });
  Change(SkinChanger::HatId(), SkinChanger::BodyMat());
}

void SkinCloner::OnDisable() { SkinChanger::UnsubscribeOnChange(this, "Change"); }

void SkinCloner::Change(int hatId, const engine::MaterialPtr& bodyMat) {
  if (hats) {
    for (int i = 0; i < hats->childCount(); ++i) hats->GetChild(i).gameObject().SetActive(false);
    // The hats are all off by now, so an id this model has no child for leaves it bareheaded.
    if (hatId >= 0 && hatId < hats->childCount())
      hats->GetChild(hatId).gameObject().SetActive(true);
  }
  if (body) body->SetSharedMaterial(bodyMat);
}

void SkinCloner::Reflect(engine::Reflection<SkinCloner>& r) {
  r.Field("hats", &SkinCloner::hats);
  r.Field("body", &SkinCloner::body);
}
