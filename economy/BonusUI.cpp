/*
 * Pauses the game to offer a few random bonuses and resumes it once one is chosen. Awake indexes
 * the scene's rows by bonus type; Show draws from the types the spawner does not have yet,
 * switches their buttons on and stops time. Choose applies the bonus to the spawner Show
 * remembered, then Hide clears the window and restarts time.
 */
#include "economy/BonusUI.h"

#include "economy/SpawnerBonuses.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Button.h"
#include "services/AM_Analytics.h"
#include "services/SoundManager.h"

namespace {
// A type left out here is not offered, even if upgrades has a row for it.
constexpr TypeBonus kAllBonuses[] = {TypeBonus::SpeedUp, TypeBonus::HealthUp,
                                     TypeBonus::DoubleBullet, TypeBonus::DamageUp,
                                     TypeBonus::FireRateUp};
}

void BonusUI::Awake() {
  Instance = this;
  allButtons_.clear();
  for (const ButtonType& row : upgrades) {
    // The first row of a type is kept; a second one is only reported.
    if (!allButtons_.emplace(row.type, row.button).second)
      engine::Log::Error("BonusUI on '{}': two rows of upgrades have the same bonus type",
                         gameObject().name());
  }
}

void BonusUI::Show(::Bonuses::SpawnerBonuses& bonuses) {
  _bonuses = &bonuses;
  std::vector<engine::Button*> candidates;
  for (TypeBonus b : kAllBonuses) {
    auto it = allButtons_.find(b);
    if (HasFlag(bonuses.types, b) || it == allButtons_.end() || !it->second) continue;
    candidates.push_back(it->second.get());
  }
  // Leaves before time stops: with no button to press, no choice would lead to Hide and the pause
  // would last.
  if (candidates.empty()) return;
  if (window) window->SetActive(true);
  // Each pick is erased, so no button is drawn twice; with fewer candidates than kOffers, all of
  // them are shown.
  for (int i = 0; i < kOffers && !candidates.empty(); ++i) {
    int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    candidates[static_cast<size_t>(pick)]->gameObject().SetActive(true);
    candidates.erase(candidates.begin() + pick);
  }
  engine::Time::SetTimeScale(0);
}

void BonusUI::Choose(TypeBonus bonus) {
  if (_bonuses) _bonuses->Apply(bonus);
  Hide();
}

void BonusUI::Hide() {
  if (SoundManager::Instance) SoundManager::Instance->UpgradeBarak();
  // Which buttons were offered is not recorded, so all go off; one left on would reappear with the
  // next offer.
  for (auto& [type, button] : allButtons_)
    if (button) button->gameObject().SetActive(false);
  engine::Time::SetTimeScale(1);
  if (AM_Analytics::Instance) AM_Analytics::Instance->ShowInterstitianAddddd();
  if (window) window->SetActive(false);
}

void BonusUI::Reflect(engine::Reflection<BonusUI>& r) {
  r.Field("upgrades", &BonusUI::upgrades);
  r.Field("window", &BonusUI::window);
  r.Field("_bonuses", &BonusUI::_bonuses).Optional();
  r.Method("HealthUpUI", &BonusUI::HealthUpUI);
  r.Method("DamgeUpUI", &BonusUI::DamgeUpUI);
  r.Method("SpeedUpUI", &BonusUI::SpeedUpUI);
  r.Method("DoubleUpUI", &BonusUI::DoubleUpUI);
  r.Method("FireRateUpUI", &BonusUI::FireRateUpUI);
}
