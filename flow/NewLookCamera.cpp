/*
 * Each time the object is enabled its constraint is given the window's sources afresh; if either
 * constraint is missing, nothing changes.
 */
#include "flow/NewLookCamera.h"

#include "flow/PlayerUpgradeUI.h"
#include "platform/animation/LookAtConstraint.h"
#include "platform/serialization/Reflection.h"

void NewLookCamera::OnEnable() {
  PlayerUpgradeUI* ui = PlayerUpgradeUI::Instance.get();
  auto* own = GetComponent<engine::LookAtConstraint>();
  if (!ui || !ui->lookAt || !own) return;
  own->SetSources(ui->lookAt->sources);
}

void NewLookCamera::Reflect(engine::Reflection<NewLookCamera>& /*r*/) {}
