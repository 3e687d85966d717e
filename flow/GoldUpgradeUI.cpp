/*
 * Keeps the gold level, sells the next one for money and shows the price in a window. The level is
 * static, so other code can read it without the window; Awake loads it and Start fits it to the
 * price table. Upgrade() takes the payment, raises and stores the level, redraws and then tells
 * the listeners of upgradeGold().
 */
#include "flow/GoldUpgradeUI.h"

#include <algorithm>
#include <string>

#include "economy/MoneyUI.h"
#include "economy/UiSetters.h"
#include "flow/HeroHpBar.h"
#include "platform/core/GameObject.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"

namespace {
const char* const kKey = "GoldLevel";

using economy_ui::SetActive;
using economy_ui::SetText;
}  // namespace

engine::Event<>& GoldUpgradeUI::upgradeGold() {
  static engine::Event<> e;
  return e;
}

void GoldUpgradeUI::Awake() {
  Instance = this;
  goldLevel = std::max(0, engine::PlayerPrefs::GetInt(kKey, 0));  // a negative level is not ours
}

void GoldUpgradeUI::Start() {
  // With five prices, a stored 7 becomes 5, the maximum. Only the value in memory changes; the
  // store keeps 7 until the next purchase or reset.
  goldLevel = std::clamp(goldLevel, 0, static_cast<int>(costs.size()));
}

void GoldUpgradeUI::Show() {
  SetActive(window, true);
  hero_hp_bar::Toggle(false);
  UpdateUI();
}

void GoldUpgradeUI::Hide() {
  SetActive(window, false);
  hero_hp_bar::Toggle(true);
  UpdateUI();
}

void GoldUpgradeUI::UpdateUI() {
  SetText(levelText, goldLevel + 1);
  SetText(nextLevelText, goldLevel + 2);
  bool atMax = AtMaximum();
  SetActive(costObj, !atMax);
  SetActive(maxObj, atMax);
  // Price() would read past the end of costs at the maximum, so nothing below may run there.
  if (atMax) return;
  SetText(cost, Price());
  SetActive(cover, MoneyUI::Instance && MoneyUI::Instance->Money < Price());
}

void GoldUpgradeUI::Upgrade() {
  // AtMaximum() must be tested first, because Price() has no entry for that level.
  if (AtMaximum() || !MoneyUI::Instance || MoneyUI::Instance->Money < Price()) return;
  if (SoundManager::Instance) SoundManager::Instance->UpgradeBarak();
  // The wallet announces the payment while the level still has its old value.
  MoneyUI::Instance->AddMoney(-Price());
  goldLevel += 1;
  engine::PlayerPrefs::SetInt(kKey, goldLevel);
  UpdateUI();
  // Raised last, so listeners see the new level already stored.
  upgradeGold().Invoke();
}

void GoldUpgradeUI::ResetGold() {
  goldLevel = 0;
  engine::PlayerPrefs::SetInt(kKey, 0);
}

void GoldUpgradeUI::Reflect(engine::Reflection<GoldUpgradeUI>& r) {
  r.Field("costs", &GoldUpgradeUI::costs);
  r.Field("window", &GoldUpgradeUI::window);
  r.Field("cover", &GoldUpgradeUI::cover);
  r.Field("cost", &GoldUpgradeUI::cost);
  r.Field("levelText", &GoldUpgradeUI::levelText);
  r.Field("nextLevelText", &GoldUpgradeUI::nextLevelText);
  r.Field("costObj", &GoldUpgradeUI::costObj);
  r.Field("maxObj", &GoldUpgradeUI::maxObj);
  r.Static("goldLevel", &GoldUpgradeUI::goldLevel);
  r.Method("Show", &GoldUpgradeUI::Show);
  r.Method("Hide", &GoldUpgradeUI::Hide);
  r.Method("Upgrade", &GoldUpgradeUI::Upgrade);
  r.Method("ResetGold", &GoldUpgradeUI::ResetGold);
}
