#pragma once
// SpawnerUpgradeUI: the group upgrade window. Opened by a group's pad, it shows the group's
// level and the price of the next one, buys it with money (or, while money is short, with a
// rewarded video, placement "upgrade"), and opens the bonus window after every upgrade.
#include <optional>
#include <vector>

#include "economy/LevelsCost.h"
#include "economy/MoneyWatch.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/RuntimeOnly.h"
#include "upgrades/TypeArmy.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Text;
}
class IUpgradable;

class SpawnerUpgradeUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<SpawnerUpgradeUI>& r);

  static inline engine::Ref<SpawnerUpgradeUI> Instance;

  /// Price of raising a group of `type` from `level`, from Instance's tables; none when there
  /// is no window or the table has no entry there (the level is then not purchasable).
  static std::optional<int> PriceOf(::TypeArmy type, int level);

  SpawnerUpgradeUI() = default;

  engine::Ref<engine::GameObject> window;
  engine::Ref<engine::GameObject> rewardWindow;  // the free-upgrade offer, while money is short
  /// Price tables, indexed by the TypeArmy value.
  std::vector<LevelsCost> costs;
  engine::Ref<engine::GameObject> cover;  // over the buy button while money is short
  engine::Ref<engine::Text> unitsText;    // current level, from 1
  engine::Ref<engine::Text> cost;
  engine::Ref<engine::Text> nextText;  // next level, from 1
  engine::Ref<engine::GameObject> costObj;
  engine::Ref<engine::GameObject> maxObj;
  /// The shown group is at its maximum (or has no price), as of the last refresh.
  bool isNoUpgradable = false;

  /// The group shown (nullptr when none, or when it has been destroyed).
  IUpgradable* spawner() const;

  void Awake() override { Instance = this; }
  void Update() override { money_.Poll(); }

  /// Opens the window for `spawnerIn` (a component implementing IUpgradable) and follows
  /// money changes.
  void Show(IUpgradable& spawnerIn);
  /// Closes the window and stops following money.
  void Hide();
  void UpdateUI();
  /// Upgrades the shown group; `needMoney` false is the rewarded free upgrade.
  void Upgrade(bool needMoney);
  /// The rewarded offer's button.
  void UpgradeRewardUI();

 private:
  std::optional<int> ShownPrice() const;
  // The open window's group and its money watch; a copy starts closed.
  engine::RuntimeOnly<engine::Ref<engine::Component>> spawner_;
  engine::RuntimeOnly<MoneyWatch> money_;
};
