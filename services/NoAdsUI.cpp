/*
 * Switches two optional scene objects, the button and the window, and ties the window to the
 * global time scale.
 */
#include "services/NoAdsUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"

void NoAdsUI::Awake() {
  Instance = this;
  // Read only here, so a later change to the stored value needs its own HideNoAdsButton call.
  if (engine::PlayerPrefs::GetInt("NoAds", 0) == 1) HideNoAdsButton();
}

void NoAdsUI::ShowNoAds() {
  engine::Time::SetTimeScale(0);
  if (noAdsWindow) noAdsWindow->SetActive(true);
}

void NoAdsUI::Close() {
  // Sets 1 outright; a different scale from before the window opened is not restored.
  engine::Time::SetTimeScale(1);
  if (noAdsWindow) noAdsWindow->SetActive(false);
}

void NoAdsUI::HideNoAdsButton() {
  if (noAdsButton) noAdsButton->SetActive(false);
}

void NoAdsUI::Reflect(engine::Reflection<NoAdsUI>& r) {
  r.Field("noAdsButton", &NoAdsUI::noAdsButton);
  r.Field("noAdsWindow", &NoAdsUI::noAdsWindow);
  r.Method("ShowNoAds", &NoAdsUI::ShowNoAds);
  r.Method("Close", &NoAdsUI::Close);
  r.Method("HideNoAdsButton", &NoAdsUI::HideNoAdsButton);
}
