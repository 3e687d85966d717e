#pragma once
// ProductionBuilding: a building of a base that spawns units of its side while it may (below
// its unit cap, outside the capture state, its base no more than one step ahead of the last
// conquered one). Running out of health captures it: it turns friendly and keeps producing.
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/render/Material.h"
#include "prototype/Damagable.h"
#include "prototype/Upgrade.h"

namespace engine {
template <class T>
class Reflection;
class GameObject;
class Renderer;
}  // namespace engine

namespace Legacy {
class BaseController;
}

namespace Legacy::Production {

class ProductionBuilding : public Damagable {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<ProductionBuilding>& r);

  ProductionBuilding() = default;
  ProductionBuilding(const ProductionBuilding& other) = default;

  // ---- Scene data ----
  /// Shown by the upgrade station.
  std::string buildingName;
  engine::Ref<engine::GameObject> friendlyTemplate;
  engine::Ref<engine::GameObject> enemyTemplate;
  /// 1-based level at start.
  int startLevel = 1;
  engine::MaterialPtr enemyMaterial;
  /// Parents of spawned units, per side.
  engine::Ref<engine::Transform> spawnPosFriendly;
  engine::Ref<engine::Transform> spawnPosEnemy;
  engine::Ref<BaseController> mainBase;
  /// Highest level an upgrade station can reach (1-based).
  int maxLevel = 1;
  /// Index into upgradeLevel applied on every capture.
  int baseLevelOnCapture = 0;
  std::vector<Upgrade> upgradeLevel;

  // ---- State ----
  /// unitStrength x unitCap of the current level; summed by the base.
  int buildingStrength = 0;
  /// Copied from mainBase at start; the units walk there first.
  engine::Ref<engine::Transform> friendlyFirstMovePoint;
  engine::Ref<engine::Transform> enemyFirstMovePoint;
  /// The renderer's own material at creation.
  engine::MaterialPtr friendlyMaterial;
  int level = 0;
  int upgradeCost = 0;
  int unitStrength = 0;
  int unitCap = 0;
  float spawnCooldown = 0;
  /// Units from this building still alive.
  int unitCounter = 0;
  engine::Ref<engine::Renderer> renderer;

  void Awake() override;
  void Start() override;
  /// Capture: friendly side, level baseLevelOnCapture, layer "Friendly". Runs again on every
  /// later hit, as hp stays at 0 or less.
  void Death() override;

  /// Takes entry `index` of upgradeLevel as the current level. An index outside the table is
  /// a data fault: logged, nothing changes.
  void ChangeLevel(int index);
  /// Called by its units: spawned / removed.
  void UnitCreated() { ++unitCounter; }
  void UnitDestroyed() { --unitCounter; }
  int GetCurrentLevel() const { return level; }
  /// Shows enemyMaterial on an enemy building, friendlyMaterial otherwise.
  void UpdateMaterial();

 private:
  engine::Routine Production();
  /// Whether the building may spawn this moment (cap, mode state, base order).
  bool MayProduce() const;
  void SpawnUnit();
};

}  // namespace Legacy::Production
