/*
 * Turns the player's answer to the prompt into stored values: "RateUs" becomes 1 for the positive
 * answer or -1 for a close, which also stores a date.
 */
#include "services/RateUsUI.h"

#include "platform/core/GameObject.h"
#include "platform/device/Application.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/StoredDateTime.h"

void RateUsUI::Show() {
  if (window) window->SetActive(true);
}

void RateUsUI::Excellent() {
  if (window) window->SetActive(false);
  // Stored before the page is opened, so the record does not depend on how OpenURL fares.
  engine::PlayerPrefs::SetInt("RateUs", 1);
  engine::Application::OpenURL(marketUrl);
}

void RateUsUI::Close() {
  if (window) window->SetActive(false);
  engine::PlayerPrefs::SetInt("RateUs", -1);
  auto now = engine::Application::clock().Now();
  // A later close overwrites the date, so the wait counts from the latest one.
  StoredDateTime::SetDateTime("RateUsNext", StoredDateTime::AddLocalDays(now, kAskAgainDays));
}

void RateUsUI::Reflect(engine::Reflection<RateUsUI>& r) {
  r.Field("window", &RateUsUI::window);
  r.Field("marketUrl", &RateUsUI::marketUrl);
  r.Method("Show", &RateUsUI::Show);
  r.Method("Excellent", &RateUsUI::Excellent);
  r.Method("Close", &RateUsUI::Close);
}
