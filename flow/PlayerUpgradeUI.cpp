/*
 * Keeps the hero's health and damage levels, sells steps on both for gems and grants them for
 * rewarded videos. Awake loads the levels from storage, and costs holds a row per level with the
 * price of leaving it. Both tracks work alike: Pay admits or refuses the step, then the level
 * rises, is stored and is passed to the hero or his gun, and UpdateUI redraws. While the window is
 * open, gem changes redraw it too.
 */
#include "flow/PlayerUpgradeUI.h"

#include <algorithm>
#include <cassert>

#include "economy/GemsUI.h"
#include "flow/PlayerCanvas.h"
#include "flow/PlayerController.h"
#include "flow/PlayerShooting.h"
#include "flow/UpgradeReward.h"
#include "platform/animation/LookAtConstraint.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"

namespace {
void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
void SetText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}
// Without a gem counter the balance counts as 0, so anything with a price is out of reach.
int CurrentGems() { return GemsUI::Instance ? GemsUI::Instance->Gems : 0; }
}  // namespace

void PlayerUpgradeUI::Awake() {
  Instance = this;
  currentLevelHp = StoredLevel(HpKey);
  currentLevelDamage = StoredLevel(DamageKey);
}

int PlayerUpgradeUI::StoredLevel(const char* key) {
  // A negative level is not ours: 0 stands in. One past the rows reads as the top (Row).
  return std::max(0, engine::PlayerPrefs::GetInt(key, 0));
}

const PlayerLevel& PlayerUpgradeUI::Row(int level) const {
  assert(!costs.empty() && "PlayerUpgradeUI.costs needs at least one row");
  // The clamp lets a stored level outlive a shortened table: with 5 rows, level 9 reads row 4. The
  // table must not be empty.
  size_t i = static_cast<size_t>(std::clamp(level, 0, static_cast<int>(costs.size()) - 1));
  return costs[i];
}

bool PlayerUpgradeUI::AtMax(int level) const {
  // The last row is the top: with 5 rows level 3 can still rise and level 4 cannot. The wide type
  // keeps the +1 from overflowing on a huge stored level, and an empty table counts as at max.
  return static_cast<long long>(level) + 1 >= static_cast<long long>(costs.size());
}

void PlayerUpgradeUI::Show() {
  if (PlayerCanvas::Instance) PlayerCanvas::Instance->ToggleHpBar(false);
  // The texts are brought up to date before the window appears; the listener then keeps them so
  // until Hide removes it.
  UpdateUI();
  SetActive(window.get(), true);
  GemsUI::GemsChanged().AddListener(this, "UpdateUI", [this](int) { UpdateUI(); });
}

void PlayerUpgradeUI::Hide() {
  GemsUI::GemsChanged().RemoveListener(this, "UpdateUI");
  if (PlayerCanvas::Instance) PlayerCanvas::Instance->ToggleHpBar(true);
  SetActive(window.get(), false);
}

void PlayerUpgradeUI::UpdateUI() {
  // Row needs at least one row, so an empty table leaves the texts and marks untouched.
  if (costs.empty()) return;
  SetText(costHp.get(), std::to_string(Row(currentLevelHp).costHp));
  SetText(costDamage.get(), std::to_string(Row(currentLevelDamage).costDamage));
  // Levels count from 0 but are shown from 1; 1LL makes the sum wide enough for any int.
  SetText(hpLevelText.get(), "LEVEL " + std::to_string(currentLevelHp + 1LL));
  SetText(damageLevelText.get(), "LEVEL " + std::to_string(currentLevelDamage + 1LL));
  // Here maxHp is a flag for the top of the track, not an amount of health; UpgradeHp reads it as
  // well.
  maxHp = AtMax(currentLevelHp);
  maxDamage = AtMax(currentLevelDamage);
  UpdateTrack(maxHp, Row(currentLevelHp).costHp, costHpObj.get(), maxHpObj.get(), coverHp.get(),
              rewardHp.get());
  UpdateTrack(maxDamage, Row(currentLevelDamage).costDamage, costDamageObj.get(),
              maxDamageObj.get(), coverDamage.get(), rewardDamage.get());
}

// Exactly one of price and maximum mark shows. Cover and reward button go together: with 30 gems
// and a price of 50 both are on, at 50 gems both are off, and at the top they are off whatever the
// balance.
void PlayerUpgradeUI::UpdateTrack(bool atMax, int price, engine::GameObject* costObj,
                                  engine::GameObject* maxObj, engine::GameObject* cover,
                                  engine::GameObject* reward) {
  SetActive(costObj, !atMax);
  SetActive(maxObj, atMax);
  bool shortOfGems = !atMax && CurrentGems() < price;
  SetActive(cover, shortOfGems);
  SetActive(reward, shortOfGems);
}

bool PlayerUpgradeUI::Pay(bool needMoney, int price, bool atMax) {
  // The flag of the last refresh, and the table itself, both bar a step past the end.
  if (atMax || costs.empty() || (needMoney && CurrentGems() < price)) return false;
  if (needMoney && GemsUI::Instance) GemsUI::Instance->AddGems(-price);
  return true;
}

void PlayerUpgradeUI::UpgradeHp(bool needMoney) {
  if (!Pay(needMoney, Row(currentLevelHp).costHp, maxHp || AtMax(currentLevelHp))) return;
  // The level rises before GetHealth and UpdateUI are called, so the hero and the texts get the
  // new level's values, not those just left.
  ++currentLevelHp;
  engine::PlayerPrefs::SetInt(HpKey, currentLevelHp);
  if (PlayerController::Instance) PlayerController::Instance->UpdateMaxHp(GetHealth());
  UpdateUI();
  PlayUpgradeFeedback();
}

void PlayerUpgradeUI::UpgradeDamage(bool needMoney) {
  if (!Pay(needMoney, Row(currentLevelDamage).costDamage, maxDamage || AtMax(currentLevelDamage)))
    return;
  ++currentLevelDamage;
  engine::PlayerPrefs::SetInt(DamageKey, currentLevelDamage);
  // UpgradeGun reads currentLevelDamage itself, so the increment has to come first.
  if (PlayerShooting::Instance) PlayerShooting::Instance->UpgradeGun();
  UpdateUI();
  PlayUpgradeFeedback();
}

void PlayerUpgradeUI::PlayUpgradeFeedback() {
  if (upgradeEffect) upgradeEffect->Play();
  if (SoundManager::Instance) SoundManager::Instance->UpgradeBarak();
}

void PlayerUpgradeUI::UpgradeHpReward() {
  // The reward may come after this window is gone, so the callback tests its reference before
  // using it. It then takes the same path as a purchase, only without the price.
  engine::Ref<PlayerUpgradeUI> self(this);
  UpgradeReward::Show("upgradeHp", [self] {
    if (self) self->UpgradeHp(false);
  });
}

void PlayerUpgradeUI::UpgradeDamageReward() {
  engine::Ref<PlayerUpgradeUI> self(this);
  // The name keeps this reward apart from the health one.
  UpgradeReward::Show("upgradeDamage", [self] {
    if (self) self->UpgradeDamage(false);
  });
}

void PlayerUpgradeUI::Reflect(engine::Reflection<PlayerUpgradeUI>& r) {
  r.Field("window", &PlayerUpgradeUI::window);
  r.Field("coverHp", &PlayerUpgradeUI::coverHp);
  r.Field("coverDamage", &PlayerUpgradeUI::coverDamage);
  r.Field("rewardHp", &PlayerUpgradeUI::rewardHp);
  r.Field("rewardDamage", &PlayerUpgradeUI::rewardDamage);
  r.Field("costs", &PlayerUpgradeUI::costs);
  r.Field("hpLevelText", &PlayerUpgradeUI::hpLevelText);
  r.Field("damageLevelText", &PlayerUpgradeUI::damageLevelText);
  r.Field("costHp", &PlayerUpgradeUI::costHp);
  r.Field("costDamage", &PlayerUpgradeUI::costDamage);
  r.Field("costHpObj", &PlayerUpgradeUI::costHpObj);
  r.Field("costDamageObj", &PlayerUpgradeUI::costDamageObj);
  r.Field("maxHpObj", &PlayerUpgradeUI::maxHpObj);
  r.Field("maxDamageObj", &PlayerUpgradeUI::maxDamageObj);
  r.Field("upgradeEffect", &PlayerUpgradeUI::upgradeEffect).Optional();
  r.Field("currentLevelHp", &PlayerUpgradeUI::currentLevelHp);
  r.Field("currentLevelDamage", &PlayerUpgradeUI::currentLevelDamage);
  r.Field("lookAt", &PlayerUpgradeUI::lookAt).Optional();
  r.Field("maxHp", &PlayerUpgradeUI::maxHp);
  r.Field("maxDamage", &PlayerUpgradeUI::maxDamage);
  r.Method("Show", &PlayerUpgradeUI::Show);
  r.Method("Hide", &PlayerUpgradeUI::Hide);
  r.Method("UpgradeHp", &PlayerUpgradeUI::UpgradeHp);
  r.Method("UpgradeDamage", &PlayerUpgradeUI::UpgradeDamage);
  r.Method("UpgradeHpReward", &PlayerUpgradeUI::UpgradeHpReward);
  r.Method("UpgradeDamageReward", &PlayerUpgradeUI::UpgradeDamageReward);
  r.CheckStops(&PlayerUpgradeUI::CheckSetUp);
}

// Reports through the list instead of stopping, so the caller can gather this with other faults.
void PlayerUpgradeUI::CheckSetUp(std::vector<std::string>& faults) const {
  if (costs.empty()) faults.push_back("costs is empty: the hero levels need at least one row");
}
