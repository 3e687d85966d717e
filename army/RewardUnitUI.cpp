/*
 * Carries an offer from the trigger to the ride. Show remembers the trigger, UseUI asks for the
 * video, and Success, run by the video's callback, starts the ride and destroys that trigger so
 * the offer cannot be entered again.
 */
#include "army/RewardUnitUI.h"

#include "army/RewardController.h"
#include "flow/PlayerCanvas.h"
#include "platform/core/World.h"
#include "platform/serialization/Reflection.h"
#include "services/RewardController.h"

void RewardUnitUI::Show(engine::GameObject& trigger) {
  if (PlayerCanvas::Instance) PlayerCanvas::Instance->ToggleHpBar(false);
  if (window) window->SetActive(true);
  _trigger = &trigger;
}

void RewardUnitUI::CloseWindow() {
  if (window) window->SetActive(false);
  if (PlayerCanvas::Instance) PlayerCanvas::Instance->ToggleHpBar(true);
}

void RewardUnitUI::Hide() { CloseWindow(); }

void RewardUnitUI::UseUI() {
  // Closing comes before the request, so the window is gone and the hero's bar is back even if the
  // video never pays.
  CloseWindow();
  // The callback may run after this object is gone, so it holds a Ref it can test instead of a
  // bare `this`.
  engine::Ref<RewardUnitUI> self(this);
  Utility::RewardController::ShowReward("unit", [self] {
    if (self) self->Success();
  });
}

void RewardUnitUI::Success() {
  if (Reward::RewardController::Instance) Reward::RewardController::Instance->StartUse();
  if (_trigger) world().Destroy(*_trigger);
}

void RewardUnitUI::Reflect(engine::Reflection<RewardUnitUI>& r) {
  r.Field("window", &RewardUnitUI::window);
  r.Field("_trigger", &RewardUnitUI::_trigger).Optional();
  r.Method("Hide", &RewardUnitUI::Hide);
  r.Method("UseUI", &RewardUnitUI::UseUI);
  r.Method("Success", &RewardUnitUI::Success);
}
