#pragma once
// PlayerUpgradeUI: the hero upgrade window and the two stored hero tracks, health ("HP") and
// damage ("Damage"), bought with gems. A track is at its maximum on the last row of `costs`,
// which only supplies the maximum health. A stored level beyond the last row (saved with a
// longer table) reads the last row and counts as the maximum.
#include <string>
#include <vector>

#include "economy/PlayerLevel.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class LookAtConstraint;
class ParticleSystem;
class Text;
}  // namespace engine

class PlayerUpgradeUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<PlayerUpgradeUI>& r);

  static inline engine::Ref<PlayerUpgradeUI> Instance;
  static constexpr const char* HpKey = "HP";
  static constexpr const char* DamageKey = "Damage";

  engine::Ref<engine::GameObject> window;
  engine::Ref<engine::GameObject> coverHp;
  engine::Ref<engine::GameObject> coverDamage;
  engine::Ref<engine::GameObject> rewardHp;
  engine::Ref<engine::GameObject> rewardDamage;
  /// Row i belongs to level i of either track; at least one row.
  std::vector<PlayerLevel> costs;
  engine::Ref<engine::Text> hpLevelText;      // "LEVEL n", n counted from 1
  engine::Ref<engine::Text> damageLevelText;  // "LEVEL n"
  engine::Ref<engine::Text> costHp;           // price of the next health level
  engine::Ref<engine::Text> costDamage;       // price of the next damage level
  engine::Ref<engine::GameObject> costHpObj;
  engine::Ref<engine::GameObject> costDamageObj;
  engine::Ref<engine::GameObject> maxHpObj;
  engine::Ref<engine::GameObject> maxDamageObj;
  engine::Ref<engine::ParticleSystem> upgradeEffect;
  int currentLevelHp = 0;      // read at creation from "HP"
  int currentLevelDamage = 0;  // read at creation from "Damage"
  /// Its sources are copied by NewLookCamera.
  engine::Ref<engine::LookAtConstraint> lookAt;
  bool maxHp = false;      // as of the last UpdateUI
  bool maxDamage = false;  // as of the last UpdateUI

  void Awake() override;

  /// The hero's maximum health at the current health level.
  int GetHealth() const { return Row(currentLevelHp).hp; }
  int GetDamage() const { return currentLevelDamage; }
  /// The row that prices the step from `level` (clamped to the table).
  const PlayerLevel& Row(int level) const;
  /// The stored level under `key` (0 when absent or negative).
  static int StoredLevel(const char* key);
  /// A set-up fault with which the window cannot work: no row in `costs`.
  void CheckSetUp(std::vector<std::string>& faults) const;
  /// True when `level` has no further step in the table.
  bool AtMax(int level) const;

  /// Opens the window (hero pad entered): hides the hero's bar and follows gem changes.
  void Show();
  /// Closes the window (hero pad left).
  void Hide();
  /// Health buy button (true) or rewarded success (false): one health level up.
  void UpgradeHp(bool needMoney);
  /// Damage buy button (true) or rewarded success (false): one damage level up, maybe a new gun.
  void UpgradeDamage(bool needMoney);
  void UpgradeHpReward();
  void UpgradeDamageReward();

 private:
  void UpdateUI();
  void UpdateTrack(bool atMax, int price, engine::GameObject* costObj, engine::GameObject* maxObj,
                   engine::GameObject* cover, engine::GameObject* reward);
  /// Pays `price` when `needMoney`; false when the step is not allowed.
  bool Pay(bool needMoney, int price, bool atMax);
  void PlayUpgradeFeedback();
};
