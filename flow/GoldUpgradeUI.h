#pragma once
// GoldUpgradeUI: the gold level and its window. The level (stored as "GoldLevel") sets how
// much each dig pays; it is bought level by level at the prices in costs and goes back to 0 on
// every new zone.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Text;
}

class GoldUpgradeUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<GoldUpgradeUI>& r);

  static inline engine::Ref<GoldUpgradeUI> Instance;
  /// The current gold level, from 0 up to costs.size() (the maximum).
  static inline int goldLevel = 0;
  /// Raised after each purchase.
  static engine::Event<>& upgradeGold();

  /// Price of the next level, by the current level; its length is the number of levels.
  std::vector<int> costs;
  engine::Ref<engine::GameObject> window;
  engine::Ref<engine::GameObject> cover;  // over the buy button while money is short
  engine::Ref<engine::Text> cost;
  engine::Ref<engine::Text> levelText;      // current level, from 1
  engine::Ref<engine::Text> nextLevelText;  // next level, from 1
  engine::Ref<engine::GameObject> costObj;  // shown below the maximum
  engine::Ref<engine::GameObject> maxObj;   // shown at the maximum

  void Awake() override;
  /// A stored level from a longer price table reads as the maximum of this one.
  void Start() override;

  /// The hero entered the gold pad.
  void Show();
  /// The hero left the gold pad.
  void Hide();
  /// The buy button: one level, if affordable and below the maximum.
  void Upgrade();
  /// Every new zone: level 0, stored. The window and diggers are not told.
  void ResetGold();

  bool AtMaximum() const { return goldLevel >= static_cast<int>(costs.size()); }
  /// Price of the next level (undefined at the maximum).
  int Price() const { return costs[static_cast<size_t>(goldLevel)]; }

 private:
  void UpdateUI();
};
