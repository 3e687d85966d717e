/*
 * Holds the level loading and price marker logic that upgradable groups share, as static functions
 * that keep no state.
 */
#include "upgrades/IUpgradable.h"

#include <algorithm>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "upgrades/SpawnerUpgradeUI.h"

int IUpgradable::ReadStoredLevel(const std::string& key, size_t levelCount, int levelID) {
  if (levelID == 8) return 0;
  int stored = engine::PlayerPrefs::GetInt(key, 0);
  // The max keeps the range valid for an empty table, which reads as level 0. With five levels a
  // stored 9 becomes 4.
  int highest = std::max(0, static_cast<int>(levelCount) - 1);
  return std::clamp(stored, 0, highest);
}

void IUpgradable::ShowPrice(const IUpgradable& group, bool zoneFriendly, int money,
                            engine::GameObject* arrow, engine::Text* costText) {
  if (!zoneFriendly) return;
  std::optional<int> price;
  // Stays empty at the maximum or without a table entry, and both end in a hidden arrow.
  if (!group.AtMaximum()) price = SpawnerUpgradeUI::PriceOf(group.TypeArmy(), group.GroupLevel());
  if (!price) {
    if (arrow) arrow->SetActive(false);
    return;
  }
  if (arrow) arrow->SetActive(money >= *price);
  if (costText) costText->text = std::to_string(*price) + "$";
}
