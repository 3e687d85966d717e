/*
 * Runs the win window as a chain of steps. Show activates the object, OnEnable starts Opening, and
 * that pays the basic gems and resets the controls. _currentKoef is the switch between phases:
 * Update moves the marker until Rewarded stores a positive multiplier. An earned video leads to
 * RewardEarned, which pays the rest and opens the chest, and Continue closes the window. Awake
 * must have run before Show, as it sets _instance.
 */
#include "flow/WinPopup.h"

#include <fmt/format.h>

#include <algorithm>

#include "cosmetics/SkinChanger.h"
#include "economy/GemsUI.h"
#include "flow/GameManager.h"
#include "flow/MenuUI.h"
#include "movement/CameraController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/RateUsUI.h"
#include "services/RewardController.h"
#include "services/SoundManager.h"

namespace {
// Switches the component's whole object and accepts an empty reference.
template <class C>
void SetShown(const engine::Ref<C>& c, bool on) {
  if (c) c->gameObject().SetActive(on);
}
}  // namespace

void WinPopup::Awake() {
  _instance = this;
  if (_closeButton) _closeButton->onClick.AddListener(this, "Continue", [this] { Continue(); });
  if (_rewardedAdButton)
    _rewardedAdButton->onClick.AddListener(this, "Rewarded", [this] { Rewarded(); });
  // Hidden until a win; switching off here does not count as an opening.
  gameObject().SetActive(false);
}

void WinPopup::OnEnable() {
  // Keeps an object that is not really visible from starting the opening and paying gems.
  if (!gameObject().activeInHierarchy()) return;
  StartCoroutine(Opening());
}

void WinPopup::Show() {
  // Counts the call even when no popup exists to be opened.
  ++shownCount;
  if (_instance) _instance->gameObject().SetActive(true);
}

engine::Routine WinPopup::Opening() {
  // Removes the hat left from an earlier opening; OpenChest adds at most one per chest.
  if (hatsGold && hatsGold->childCount() > 0) world().Destroy(hatsGold->GetChild(0).gameObject());
  SetShown(_closeButton, false);
  if (goldChesAnim) goldChesAnim->Play("Close");
  if (GemsUI::Instance) GemsUI::Instance->AddGems(GEMS_FOR_WIN);
  SetShown(_rewardedAdButton, true);
  SetGemsText(GEMS_FOR_WIN);
  // Lets Update sweep again after an earlier opening froze the marker.
  _currentKoef = -1;
  if (_slider) _slider->SetValue(engine::Random::value() * 100);
  co_await engine::WaitForSeconds(kCloseDelay);
  SetShown(_closeButton, true);
}

void WinPopup::Update() {
  if (_currentKoef > 0 || !_slider) return;
  // At this speed one crossing of the bar takes 100 / 130, about 0.77 s.
  float step = engine::Time::deltaTime() * kSweepSpeed;
  float v = _slider->value() + (_toRight ? step : -step);
  // The clamp makes an overshoot land exactly on 0 or 100, which the equality tests below rely on
  // to turn the marker round: 99 plus a step of 2 becomes 100.
  _slider->SetValue(std::clamp(v, 0.0f, 100.0f));
  if (_slider->value() == 0)
    _toRight = true;
  else if (_slider->value() == 100)
    _toRight = false;
  if (_rewardedAdButtonText) _rewardedAdButtonText->text = fmt::format("GET X{}", Koef());
}

// A limit belongs to the band above it: 45 gives 5 and 55 gives 4. The x5 band covers 10 of the
// 100 units.
int WinPopup::KoefAt(float v) {
  if (v < 15) return 2;
  if (v < 32) return 3;
  if (v < 45) return 4;
  if (v < 55) return 5;
  if (v < 69) return 4;
  if (v < 85) return 3;
  return 2;
}

int WinPopup::Koef() const { return KoefAt(_slider ? _slider->value() : 0); }

void WinPopup::Rewarded() {
  // Frozen before the video is requested, so the payout uses the multiplier at the moment of the
  // press.
  _currentKoef = Koef();
  // The callback may run after the popup is gone, so it holds a reference it can test instead of a
  // bare `this`.
  engine::Ref<WinPopup> self = this;
  Utility::RewardController::ShowReward("win_popup", [self] {
    if (self) self->RewardEarned();
  });
}

void WinPopup::RewardEarned() {
  OpenChest();
  // The whole payout, including what Opening already paid. At x5 the total is 75: the counter runs
  // to 75, but only 60 gems are added below.
  const int total = _currentKoef * GEMS_FOR_WIN;
  SetGemsText(1);  // the counter runs up from 1
  engine::Tween::Float(*this, 1, static_cast<float>(total), kCountDuration,
                       [this](float v) { SetGemsText(static_cast<int>(v)); });
  if (GemsUI::Instance) GemsUI::Instance->AddGems(total - GEMS_FOR_WIN);
  // Hidden so that the same win cannot be multiplied twice from the button.
  SetShown(_rewardedAdButton, false);
}

void WinPopup::OpenChest() {
  // An id of -1 marks a kind the chest does not contain, so hat and material are handled
  // separately.
  ChestData reward = SkinChanger::GetChestReward();
  if (reward.HatId != -1 && reward.HatObj && hatsGold) {
    const engine::Transform& hat = reward.HatObj->transform();
    engine::GameObject& copy = world().Instantiate(*reward.HatObj, hatsGold.get());
    // Instantiated under hatsGold, the copy takes over the original's local position and rotation,
    // but gets a fixed scale for this display.
    copy.transform().SetLocalPosition(hat.localPosition());
    copy.transform().SetLocalRotation(hat.localRotation());
    copy.transform().SetLocalScale({200, 200, 200});
    copy.SetActive(true);
  }
  if (goldMat) {
    // Switched off without a material, so one from an earlier chest does not stay visible.
    goldMat->gameObject().SetActive(reward.MatId != -1);
    if (reward.MatId != -1) goldMat->SetSharedMaterial(reward.Mat);
  }
  if (goldChesAnim) goldChesAnim->Play("Open");
  if (SoundManager::Instance) SoundManager::Instance->OpenChes(true);
}

void WinPopup::Continue() {
  gameObject().SetActive(false);
  // Tested for exactly 1, so later wins skip the prompt.
  if (GameManager::Instance && GameManager::Instance->levelsFinished == 1 && RateUsUI::Instance)
    RateUsUI::Instance->Show();
  if (CameraController::Instance) CameraController::Instance->ResetOffset();
  if (MenuUI::Instance) MenuUI::Instance->NextUI();
}

void WinPopup::SetGemsText(int gems) {
  if (_gemsCount) _gemsCount->text = fmt::format("+{}", gems);
}

void WinPopup::Reflect(engine::Reflection<WinPopup>& r) {
  r.Field("_slider", &WinPopup::_slider);
  r.Field("_rewardedAdButton", &WinPopup::_rewardedAdButton);
  r.Field("_closeButton", &WinPopup::_closeButton);
  r.Field("_rewardedAdButtonText", &WinPopup::_rewardedAdButtonText);
  r.Field("_gemsCount", &WinPopup::_gemsCount);
  r.Field("goldChesAnim", &WinPopup::goldChesAnim);
  r.Field("hatsGold", &WinPopup::hatsGold);
  r.Field("goldMat", &WinPopup::goldMat);
  r.Field("_currentKoef", &WinPopup::_currentKoef);
  r.Field("_toRight", &WinPopup::_toRight);
  r.Static("shownCount", &WinPopup::shownCount);
  r.Method("Rewarded", &WinPopup::Rewarded);
  r.Method("Continue", &WinPopup::Continue);
}
