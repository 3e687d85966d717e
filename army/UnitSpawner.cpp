/*
 * Turns each spawn tick into a coroutine that clones the unit template at the spawn point, with
 * side and wave size read from the zone's current state. Start has to find the zone first: the
 * storage key, the listeners and the side all depend on it, and without one it subscribes to
 * nothing. Each released unit reports its death back, which keeps liveUnits to units still alive.
 * An upgrade raises the group level and stores it under the same key that Start reads.
 */
#include "army/UnitSpawner.h"

#include <algorithm>

#include "army/UnitController.h"
#include "economy/SpawnerBonuses.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kUnitInterval = 0.1f;  // seconds between the units of one wave
}

std::string UnitSpawner::IDstr() const {
  int levelID = level ? level->LevelID : 0;
  return TypeArmyName(typeArmy) + std::to_string(levelID) + std::to_string(ID);
}

bool UnitSpawner::ZoneFriendly() const { return level && level->isFriendly; }

void UnitSpawner::Start() {
  level = GetComponentInParent<Level>();
  liveUnits.clear();
  if (!level) {
    engine::Log::Error("UnitSpawner on '{}' has no Level on its object or above",
                       gameObject().name());
    return;
  }
  GameManager::spawnCrips().AddListener(this, "SpawnCrips", [this] { SpawnCrips(); });
  level->changeState.AddListener(this, "ChangeState", [this](bool f) { ChangeState(f); });
  groupLevel_ = ReadStoredLevel(IDstr(), levels.size(), level->LevelID);
  money_.Follow(this, "CheckMoney", [this](int m) { CheckMoney(m); });
  // The side is tested once, here: a zone hostile now stays subscribed after its capture, and one
  // friendly now does not get the stop from this event.
  if (!level->isFriendly)
    Level::levelCanEnded().AddListener(this, "StopSpawning", [this] { StopSpawning(); });
  bonuses_ = GetComponent<::Bonuses::SpawnerBonuses>();
}

int UnitSpawner::WaveSize() const {
  if (!ZoneFriendly()) return enemyLevel;
  if (levels.empty()) return 0;
  // A group level past the table keeps its last entry: with levels {1, 2, 4} and group level 5 the
  // index is clamped to 2, giving 4 units.
  return levels[static_cast<size_t>(
      std::clamp(groupLevel_, 0, static_cast<int>(levels.size()) - 1))];
}

void UnitSpawner::SpawnCrips() {
  if (stopedSpawn) return;
  StartCoroutine(Wave());
}

engine::Routine UnitSpawner::Wave() {
  // The size is read again before each unit, so an upgrade or a capture during the 0.1 s waits can
  // lengthen or cut short the wave under way. stopedSpawn is not read here, so a stop only holds
  // back later waves.
  for (int i = 0; i < WaveSize(); ++i) {
    if (!unitTemplate || !spawnPoint) co_return;
    auto& go = world().Instantiate(unitTemplate->gameObject(), spawnPoint->position(),
                                   engine::Quaternion::identity());
    if (auto* unit = go.GetComponent<UnitController>()) {
      unit->Init(!ZoneFriendly(), bonuses_.get());
      unit->dieEvent.AddListener(this, "UnitDie", [this](Target* t) { UnitDie(t); });
      liveUnits.emplace_back(unit);
    }
    co_await engine::WaitForSeconds(kUnitInterval);
  }
}

void UnitSpawner::ChangeState(bool isFriendly) {
  if (isFriendly && stopedSpawn) stopedSpawn = false;
  if (friendStuff) friendStuff->SetActive(isFriendly);
}

void UnitSpawner::CheckMoney(int money) {
  ShowPrice(*this, ZoneFriendly(), money, arrow.get(), costText.get());
}

void UnitSpawner::UpgradeGroup() {
  groupLevel_ += 1;
  if (upgradeEffect) upgradeEffect->Play();
  engine::PlayerPrefs::SetInt(IDstr(), groupLevel_);
}

void UnitSpawner::UnitDie(Target* target) {
  auto* unit = dynamic_cast<UnitController*>(target);
  if (!unit) return;
  // Empty references go in the same pass, so units destroyed without a death event do not pile up
  // in the list.
  std::erase_if(liveUnits, [unit](const auto& r) { return !r || r.get() == unit; });
}

void UnitSpawner::Reflect(engine::Reflection<UnitSpawner>& r) {
  r.Field("level", &UnitSpawner::level).Optional();
  r.Field("typeArmy", &UnitSpawner::typeArmy);
  r.Field("ID", &UnitSpawner::ID);
  r.Field("levels", &UnitSpawner::levels);
  r.Field("spawnPoint", &UnitSpawner::spawnPoint);
  r.Field("unitTemplate", &UnitSpawner::unitTemplate);
  r.Field("arrow", &UnitSpawner::arrow);
  r.Field("friendStuff", &UnitSpawner::friendStuff);
  r.Field("costText", &UnitSpawner::costText);
  r.Field("upgradeEffect", &UnitSpawner::upgradeEffect);
  r.Field("Bonuses", &UnitSpawner::bonuses_).Optional();
  r.Field("GroupLevel", &UnitSpawner::groupLevel_);
  r.Field("stopedSpawn", &UnitSpawner::stopedSpawn);
  r.Field("liveUnits", &UnitSpawner::liveUnits);
  r.Field("enemyLevel", &UnitSpawner::enemyLevel);
  r.Method("SpawnCrips", &UnitSpawner::SpawnCrips);
  r.Method("StopSpawning", &UnitSpawner::StopSpawning);
  r.Method("UpgradeGroup", &UnitSpawner::UpgradeGroup);
}
