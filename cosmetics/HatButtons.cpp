/*
 * Runs the grid of hat buttons. On enable it gathers the hat state from SkinChanger into a view
 * and refreshes the buttons from it, passing Click as the handler. Click moves the highlight and
 * gives the chosen id to SkinChanger. The debug key and the rewarded video both end in
 * UnlockRandom, which rebuilds the grid.
 */
#include "cosmetics/HatButtons.h"

#include "cosmetics/SkinChanger.h"
#include "cosmetics/SkinGrid.h"
#include "platform/input/Input.h"
#include "platform/serialization/Reflection.h"
#include "services/RewardController.h"

void HatButtons::OnEnable() {
  // The values are matched by position, so their order must follow that of skingrid::View.
  skingrid::View<SkinBut> view{buttons,
                               SkinChanger::IdHatUnlock(),
                               blockedMaterial,
                               unlockRandom,
                               SkinChanger::HasLockedHats(),
                               SkinChanger::HatId(),
                               backColor,
                               activeColor,
                               _lastBut};
  skingrid::Refresh<SkinBut>(this, view, [this](int id) { Click(id); });
}

void HatButtons::OnDisable() { skingrid::LetGo(this, buttons); }

void HatButtons::Update() {
  // Debug key: a random hat without a video.
  if (engine::Input::GetKeyDown(engine::KeyCode::X)) UnlockRandom();
}

void HatButtons::Click(int id) {
  skingrid::Highlight(buttons, _lastBut, id, backColor, activeColor);
  SkinChanger::ChangeHatId(id);
}

void HatButtons::UnlockHatByRewarded() {
  // The reward callback may run after this component is gone, so it holds a Ref and tests it
  // instead of capturing this.
  engine::Ref<HatButtons> self = this;
  Utility::RewardController::ShowReward("random_hat", [self] {
    if (self) self->UnlockRandom();
  });
}

void HatButtons::UnlockRandom() {
  SkinChanger::UnlockRandomHat();
  // Runs the disable and enable steps by hand, so the buttons are let go before they are hooked up
  // again and the view is built from the state after the unlock.
  OnDisable();
  OnEnable();
}

void HatButtons::Reflect(engine::Reflection<HatButtons>& r) {
  r.Field("buttons", &HatButtons::buttons);
  r.Field("hatParrent", &HatButtons::hatParrent);
  r.Field("blockedMaterial", &HatButtons::blockedMaterial);
  r.Field("unlockRandom", &HatButtons::unlockRandom);
  r.Field("backColor", &HatButtons::backColor);
  r.Field("activeColor", &HatButtons::activeColor);
  r.Field("Rotation", &HatButtons::Rotation);
  r.Field("_lastBut", &HatButtons::_lastBut);
  r.Method("UnlockHatByRewarded", &HatButtons::UnlockHatByRewarded);
}
