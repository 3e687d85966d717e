/*
 * Keeps one upgradable group as the window's subject and redraws from it. Show stores the group,
 * fills the window and follows money; each money change then leads back to UpdateUI, which also
 * sets the isNoUpgradable flag that Upgrade reads. Paid and rewarded purchases share Upgrade,
 * differing in whether money is checked and taken.
 */
#include "upgrades/SpawnerUpgradeUI.h"

#include <string>

#include "economy/BonusUI.h"
#include "economy/UiSetters.h"
#include "flow/HeroHpBar.h"
#include "flow/UpgradeReward.h"
#include "platform/core/GameObject.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Text.h"
#include "upgrades/IUpgradable.h"

namespace {
using economy_ui::SetActive;
using economy_ui::SetText;
}  // namespace

std::optional<int> SpawnerUpgradeUI::PriceOf(::TypeArmy type, int level) {
  SpawnerUpgradeUI* ui = Instance.get();
  // Converted to unsigned, so a negative type would become a huge row and fail the bounds check
  // below.
  auto row = static_cast<size_t>(type);
  if (!ui || level < 0 || row >= ui->costs.size()) return std::nullopt;
  const std::vector<int>& prices = ui->costs[row].costs;
  if (static_cast<size_t>(level) >= prices.size()) return std::nullopt;
  return prices[static_cast<size_t>(level)];
}

IUpgradable* SpawnerUpgradeUI::spawner() const {
  // The reference is held as a component so that it can notice the group's destruction; the cast
  // gets back to the upgrade interface.
  return spawner_ ? dynamic_cast<IUpgradable*>(spawner_.get()) : nullptr;
}

std::optional<int> SpawnerUpgradeUI::ShownPrice() const {
  IUpgradable* group = spawner();
  return group ? PriceOf(group->TypeArmy(), group->GroupLevel()) : std::nullopt;
}

void SpawnerUpgradeUI::Show(IUpgradable& spawnerIn) {
  auto* owner = dynamic_cast<engine::Component*>(&spawnerIn);
  assert(owner && "an upgradable group is a component");
  spawner_ = owner;
  hero_hp_bar::Toggle(false);
  // Filled before it is made visible, so the window does not open with the previous group's
  // numbers.
  UpdateUI();
  SetActive(window, true);
  money_.Follow(this, "UpdateUI", [this](int) { UpdateUI(); });
}

void SpawnerUpgradeUI::Hide() {
  money_.Stop();
  SetActive(window, false);
  hero_hp_bar::Toggle(true);
}

void SpawnerUpgradeUI::UpdateUI() {
  IUpgradable* group = spawner();
  if (!group) return;
  // Levels count from 0 but are shown from 1: a group at level 0 reads 1 now and 2 next.
  SetText(unitsText, group->GroupLevel() + 1);
  SetText(nextText, group->GroupLevel() + 2);
  std::optional<int> price = ShownPrice();
  if (price) SetText(cost, *price);
  // A level with no price cannot be bought: shown like the maximum.
  isNoUpgradable = group->AtMaximum() || !price;
  SetActive(costObj, !isNoUpgradable);
  SetActive(maxObj, isNoUpgradable);
  // The price is read only when isNoUpgradable is false, which guarantees above that it exists.
  bool short_ = !isNoUpgradable && MoneyWatch::CurrentMoney() < *price;
  SetActive(cover, short_);
  SetActive(rewardWindow, short_);
}

void SpawnerUpgradeUI::Upgrade(bool needMoney) {
  IUpgradable* group = spawner();
  if (!group) return;
  // Taken before UpgradeGroup raises the level; read afterwards, it would charge for the following
  // level.
  std::optional<int> price = ShownPrice();
  if (!price || isNoUpgradable || group->AtMaximum()) return;
  // A rewarded upgrade skips this money check but still needs a price and a level to rise to.
  if (needMoney && MoneyWatch::CurrentMoney() < *price) return;
  group->UpgradeGroup();
  if (needMoney && MoneyUI::Instance) MoneyUI::Instance->AddMoney(-*price);
  UpdateUI();
  if (BonusUI::Instance && group->Bonuses()) BonusUI::Instance->Show(*group->Bonuses());
}

void SpawnerUpgradeUI::UpgradeRewardUI() {
  // The callback holds a reference instead of a bare this, so it does nothing if the window is
  // gone by the time the reward arrives.
  engine::Ref<SpawnerUpgradeUI> self(this);
  UpgradeReward::Show("upgrade", [self] {
    if (self) self->Upgrade(false);
  });
}

void SpawnerUpgradeUI::Reflect(engine::Reflection<SpawnerUpgradeUI>& r) {
  r.Field("window", &SpawnerUpgradeUI::window);
  r.Field("rewardWindow", &SpawnerUpgradeUI::rewardWindow);
  r.Field("costs", &SpawnerUpgradeUI::costs);
  r.Field("cover", &SpawnerUpgradeUI::cover);
  r.Field("unitsText", &SpawnerUpgradeUI::unitsText);
  r.Field("cost", &SpawnerUpgradeUI::cost);
  r.Field("nextText", &SpawnerUpgradeUI::nextText);
  r.Field("costObj", &SpawnerUpgradeUI::costObj);
  r.Field("maxObj", &SpawnerUpgradeUI::maxObj);
  r.Field("isNoUpgradable", &SpawnerUpgradeUI::isNoUpgradable);
  // Exposed as "spawner" without the underscore; optional because Show supplies the group at run
  // time.
  r.Field("spawner", &SpawnerUpgradeUI::spawner_).Optional();
  r.Method("Hide", &SpawnerUpgradeUI::Hide);
  r.Method("UpdateUI", &SpawnerUpgradeUI::UpdateUI);
  r.Method("Upgrade", &SpawnerUpgradeUI::Upgrade);
  r.Method("UpgradeRewardUI", &SpawnerUpgradeUI::UpgradeRewardUI);
}
