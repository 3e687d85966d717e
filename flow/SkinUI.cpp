/*
 * Opens and closes the skin screen and moves the worn look through the unlocked entries. ShowUI
 * and SelectUI form a pair around the time scale, the first stopping it and the second starting it
 * again. The selection lives in SkinChanger: a move reads the position there, wraps it with Step,
 * hands it back and then refreshes the buttons.
 */
#include "flow/SkinUI.h"

#include <string>

#include "cosmetics/SkinChanger.h"
#include "flow/MenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/AM_Analytics.h"

void SkinUI::SetOpen(bool open) {
  if (skinZone) skinZone->SetActive(open);
  if (skinUI) skinUI->SetActive(open);
}

void SkinUI::ShowUI() {
  SetOpen(true);
  engine::Time::SetTimeScale(0);
  if (MenuUI::Instance) MenuUI::Instance->HideInGame();
}

void SkinUI::SelectUI() {
  SetOpen(false);
  if (AM_Analytics::Instance) AM_Analytics::Instance->ShowInterstitianAddddd();
  // Sets normal speed outright; a different scale from before the opening is not restored.
  engine::Time::SetTimeScale(1);
  if (MenuUI::Instance) MenuUI::Instance->ShowInGame();
}

// With 3 entries, right from 2 gives 0 and left from 0 gives 2. `count` must be at least 1, since
// a left step with 0 would give -1; the callers return early on an empty list.
int SkinUI::Step(int position, int count, bool left) {
  int p = left ? position - 1 : position + 1;
  if (p < 0) return count - 1;
  if (p >= count) return 0;
  return p;
}

void SkinUI::MoveBodyUI(bool left) {
  const int n = static_cast<int>(SkinChanger::IdMaterialUnlock().size());
  if (n == 0) return;
  SkinChanger::ChangeMaterialSelector(Step(SkinChanger::BodySelector(), n, left));
  UpdateButtons();
}

void SkinUI::MoveHatUI(bool left) {
  const int n = static_cast<int>(SkinChanger::IdHatUnlock().size());
  if (n == 0) return;
  SkinChanger::ChangeHatSelector(Step(SkinChanger::HatSelector(), n, left));
  UpdateButtons();
}

void SkinUI::UpdateButtons() {
  using engine::PlayerPrefs;
  // Both halves of the look must be stored as 1; an absent key reads 0 and counts as locked.
  const bool unlocked =
      PlayerPrefs::GetInt("BodyId" + std::to_string(SkinChanger::BodyId()), 0) == 1 &&
      PlayerPrefs::GetInt("HatId" + std::to_string(SkinChanger::HatId()), 0) == 1;
  if (selectButton) selectButton->SetActive(unlocked);
  if (blockButton) blockButton->SetActive(!unlocked);
}

void SkinUI::Reflect(engine::Reflection<SkinUI>& r) {
  r.Field("skinZone", &SkinUI::skinZone);
  r.Field("skinUI", &SkinUI::skinUI);
  r.Field("selectButton", &SkinUI::selectButton);
  r.Field("blockButton", &SkinUI::blockButton);
  r.Method("ShowUI", &SkinUI::ShowUI);
  r.Method("SelectUI", &SkinUI::SelectUI);
  r.Method("Back", &SkinUI::Back);
  r.Method("MoveBodyUI", &SkinUI::MoveBodyUI);
  r.Method("MoveHatUI", &SkinUI::MoveHatUI);
}
