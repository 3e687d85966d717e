/*
 * Runs the material grid between enabling and disabling: OnEnable subscribes to the buttons and
 * paints them from the catalogue, OnDisable unsubscribes. A press moves the highlight, then has
 * the catalogue put the material on. A random unlock changes the catalogue first and then repaints
 * the grid through that same pair.
 */
#include "cosmetics/MatButtons.h"

#include "cosmetics/SkinChanger.h"
#include "cosmetics/SkinGrid.h"
#include "platform/input/Input.h"
#include "platform/serialization/Reflection.h"
#include "services/RewardController.h"

// The member SkinChanger hides the class of that name, hence the alias with a leading ::.
void MatButtons::OnEnable() {
  using Catalogue = ::SkinChanger;
  skingrid::View<MatBut> view{buttons,
                              Catalogue::IdMaterialUnlock(),
                              blockedMaterial,
                              unlockRandom,
                              Catalogue::HasLockedMats(),
                              Catalogue::BodyId(),
                              backColor,
                              activeColor,
                              _lastBut};
  skingrid::Refresh<MatBut>(this, view, [this](int id) { Click(id); });
}

void MatButtons::OnDisable() { skingrid::LetGo(this, buttons); }

void MatButtons::Update() {
  // Debug key: a random material without a video.
  if (engine::Input::GetKeyDown(engine::KeyCode::Z)) UnlockRandom();
}

void MatButtons::Click(int id) {
  skingrid::Highlight(buttons, _lastBut, id, backColor, activeColor);
  ::SkinChanger::ChangeMaterialId(id);
}

void MatButtons::UnlockMatByRewarded() {
  // The video's callback can run later, so it holds a Ref and tests it rather than relying on a
  // captured this.
  engine::Ref<MatButtons> self = this;
  Utility::RewardController::ShowReward("random_skin", [self] {
    if (self) self->UnlockRandom();
  });
}

void MatButtons::UnlockRandom() {
  ::SkinChanger::UnlockRandomMat();
  // Disabling first drops the old subscriptions, so a button's click is not subscribed twice by
  // the refresh.
  OnDisable();
  OnEnable();
}

void MatButtons::Reflect(engine::Reflection<MatButtons>& r) {
  r.Field("buttons", &MatButtons::buttons);
  r.Field("SkinChanger", &MatButtons::SkinChanger);
  r.Field("blockedMaterial", &MatButtons::blockedMaterial);
  r.Field("unlockRandom", &MatButtons::unlockRandom);
  r.Field("backColor", &MatButtons::backColor);
  r.Field("activeColor", &MatButtons::activeColor);
  r.Field("_lastBut", &MatButtons::_lastBut);
  r.Method("UnlockMatByRewarded", &MatButtons::UnlockMatByRewarded);
}
