#pragma once
// BonusUI: the bonus window. After each group upgrade it pauses the game and offers two
// bonuses the group's set has not taken, drawn at random; the choice is added to the set and
// the game resumes (an interstitial may follow).
#include <map>
#include <vector>

#include "economy/ButtonType.h"
#include "economy/TypeBonus.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RuntimeOnly.h"

namespace engine {
template <class T>
class Reflection;
}

namespace Bonuses {
class SpawnerBonuses;
}

class BonusUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<BonusUI>& r);

  static inline engine::Ref<BonusUI> Instance;
  /// Buttons shown per window (fewer when fewer untaken bonuses have buttons).
  static constexpr int kOffers = 2;

  BonusUI() = default;

  std::vector<ButtonType> upgrades;  // one offer button per bonus; buttons start off
  engine::Ref<engine::GameObject> window;
  engine::Ref<::Bonuses::SpawnerBonuses> _bonuses;  // the set being chosen for

  /// The offer button of each bonus, filled at creation from upgrades.
  const std::map<TypeBonus, engine::Ref<engine::Button>>& allButtons() const { return allButtons_; }

  void Awake() override;

  /// Offers untaken bonuses of `bonuses` and pauses the game. With none left to offer the
  /// window stays closed and the game runs on.
  void Show(::Bonuses::SpawnerBonuses& bonuses);
  void HealthUpUI() { Choose(TypeBonus::HealthUp); }
  void DamgeUpUI() { Choose(TypeBonus::DamageUp); }
  void SpeedUpUI() { Choose(TypeBonus::SpeedUp); }
  void DoubleUpUI() { Choose(TypeBonus::DoubleBullet); }
  void FireRateUpUI() { Choose(TypeBonus::FireRateUp); }

 private:
  void Choose(TypeBonus bonus);
  void Hide();
  engine::RuntimeOnly<std::map<TypeBonus, engine::Ref<engine::Button>>>
      allButtons_;  // made in Awake
};
