#pragma once
// IUpgradable: an army group the group upgrade window can raise (unit spawners and cannons).
// Also the pieces the two groups share: the stored level read at start and the price marker.
#include <string>
#include <vector>

#include "upgrades/TypeArmy.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
namespace Bonuses {
class SpawnerBonuses;
}

class IUpgradable {
 public:
  virtual ~IUpgradable() = default;

  /// The group's bonus set (nullptr when the scene gave the group none).
  virtual ::Bonuses::SpawnerBonuses* Bonuses() const = 0;
  virtual ::TypeArmy TypeArmy() const = 0;
  /// Current level, from 0; at most Levels().size() - 1.
  virtual int GroupLevel() const = 0;
  /// One entry per level; its length fixes the maximum (length - 1).
  virtual const std::vector<int>& Levels() const = 0;
  /// Raises the group one level and stores it. The caller checks the maximum first.
  virtual void UpgradeGroup() = 0;

  /// At the maximum level (or with no levels at all).
  bool AtMaximum() const { return static_cast<int>(Levels().size()) <= GroupLevel() + 1; }

  /// The level stored under `key`, kept inside the table: a value past the table's end (from a
  /// longer table) reads as its highest level, a negative one as 0. Zone 8 always starts at 0.
  static int ReadStoredLevel(const std::string& key, size_t levelCount, int levelID);

  /// The price marker of a group on its pad, on every money change: nothing on a hostile
  /// zone; at the maximum the arrow hides and the text keeps its last value; otherwise the
  /// arrow shows while `money` covers the price and the text shows it as "150$". A level the
  /// price table has no entry for counts as not purchasable (arrow hidden, text untouched).
  static void ShowPrice(const IUpgradable& group, bool zoneFriendly, int money,
                        engine::GameObject* arrow, engine::Text* costText);
};
