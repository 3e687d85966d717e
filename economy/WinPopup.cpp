/*
 * Counts every Show call, even when no popup instance exists, and activates the instance's object
 * when one does.
 */
#include "economy/WinPopup.h"

#include "platform/serialization/Reflection.h"

#include "platform/core/GameObject.h"

void WinPopup::Show() {
  ++shownCount;
  if (_instance) _instance->gameObject().SetActive(true);
}

void WinPopup::Reflect(engine::Reflection<WinPopup>& r) {
  r.Static("shownCount", &WinPopup::shownCount);
}
