/*
 * The canvas is either with the hero or lent, and _hideHpBar records which; ChangeParent and Reset
 * are the pair that switches it.
 */
#include "flow/PlayerCanvas.h"

#include "flow/PlayerController.h"
#include "platform/serialization/Reflection.h"

void PlayerCanvas::ToggleHpBar(bool active) {
  if (!_hideHpBar && hpBar) hpBar->SetActive(active);
}

void PlayerCanvas::ChangeParent(engine::Transform* tr, engine::Vector3 localPos) {
  // The position is set after the new parent, as it is local to it.
  transform().SetParent(tr, false);
  transform().SetLocalPosition(localPos);
  if (hpBar) hpBar->SetActive(false);
  _hideHpBar = true;
}

void PlayerCanvas::Reset() {
  // With no hero the canvas keeps its parent, but the bar still returns.
  if (PlayerController::Instance)
    transform().SetParent(&PlayerController::Instance->transform(), false);
  transform().SetLocalPosition(kAbove);
  if (hpBar) hpBar->SetActive(true);
  _hideHpBar = false;
}

void PlayerCanvas::Reflect(engine::Reflection<PlayerCanvas>& r) {
  r.Field("hpBar", &PlayerCanvas::hpBar);
  r.Field("_hideHpBar", &PlayerCanvas::_hideHpBar);
  r.Method("ToggleHpBar", &PlayerCanvas::ToggleHpBar);
  r.Method("Reset", &PlayerCanvas::Reset);
}
