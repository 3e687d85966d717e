/*
 * Copies the hero's body material onto a list of renderers each time the catalogue announces a
 * change.
 */
#include "cosmetics/PlayerMaterialCloner.h"

#include "cosmetics/SkinChanger.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"

void PlayerMaterialCloner::OnEnable() {
  SkinChanger::SubscribeOnChange(this, "Change",
                                 [this](int id, const engine::MaterialPtr& m) { Change(id, m); });
  // Changes made while this was disabled were not heard, so the current look is applied by hand.
  Change(SkinChanger::HatId(), SkinChanger::BodyMat());
}

void PlayerMaterialCloner::OnDisable() { SkinChanger::UnsubscribeOnChange(this, "Change"); }

void PlayerMaterialCloner::Change(int, const engine::MaterialPtr& mat) {
  for (const auto& r : renders) {
    if (!r) continue;
    // The slot count stays as it was: a renderer with 3 slots gets the same material three times.
    std::vector<engine::MaterialPtr> slots(r->sharedMaterials().size(), mat);
    r->SetSharedMaterials(std::move(slots));
  }
}

void PlayerMaterialCloner::Reflect(engine::Reflection<PlayerMaterialCloner>& r) {
  r.Field("renders", &PlayerMaterialCloner::renders);
}
