#pragma once
// UnitSpawner: one army group of a zone. At every spawn tick it releases a wave of units of
// its type, 0.1 s apart: hostile units on a hostile zone (enemyLevel of them), friendly ones on
// a friendly zone (as many as its group level gives). The level is bought on the zone's pad
// and stored under the type name, the zone's LevelID and the spawner's ID ("AK52").
#include <string>
#include <vector>

#include "economy/MoneyWatch.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RuntimeOnly.h"
#include "upgrades/IUpgradable.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine
class Level;
class Target;
class UnitController;

class UnitSpawner : public engine::Behaviour, public IUpgradable {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<UnitSpawner>& r);

  UnitSpawner() { liveUnits.reserve(16); }

  engine::Ref<Level> level;  // found at start
  ::TypeArmy typeArmy = ::TypeArmy::Pistol;
  int ID = 0;  // number among the zone's spawners of the same type
  /// Units per friendly wave, by group level.
  std::vector<int> levels{1};
  engine::Ref<engine::Transform> spawnPoint;
  engine::Ref<UnitController> unitTemplate;
  engine::Ref<engine::GameObject> arrow;        // shown while the next level is affordable
  engine::Ref<engine::GameObject> friendStuff;  // shown while the zone is friendly
  engine::Ref<engine::Text> costText;
  engine::Ref<engine::ParticleSystem> upgradeEffect;
  engine::Ref<::Bonuses::SpawnerBonuses> bonuses_;  // found at start on this object
  int groupLevel_ = 0;
  bool stopedSpawn = false;
  engine::RuntimeOnly<std::vector<engine::Ref<UnitController>>> liveUnits;  // released, alive
  int enemyLevel = 2;  // units per hostile wave

  // ---- IUpgradable ----
  ::Bonuses::SpawnerBonuses* Bonuses() const override { return bonuses_.get(); }
  ::TypeArmy TypeArmy() const override { return typeArmy; }
  int GroupLevel() const override { return groupLevel_; }
  const std::vector<int>& Levels() const override { return levels; }
  void UpgradeGroup() override;

  /// Stored key of the group level: type name, zone LevelID, spawner ID ("Cars120").
  std::string IDstr() const;
  /// Units in a wave released now (read before each unit of a wave).
  int WaveSize() const;

  void Start() override;
  void Update() override { money_.Poll(); }

  /// Listener of the spawn tick: starts one wave.
  void SpawnCrips();
  /// Listener of the zone's changeState: a capture resumes the waves; shows friendStuff.
  void ChangeState(bool isFriendly);
  /// Listener of the class-wide levelCanEnded (spawners of zones hostile at their start).
  void StopSpawning() { stopedSpawn = true; }
  /// Listener of money changes: the pad's arrow and price.
  void CheckMoney(int money);
  void UnitDie(Target* target);

 private:
  engine::Routine Wave();
  bool ZoneFriendly() const;
  engine::RuntimeOnly<MoneyWatch> money_;  // a copy follows money afresh
};
