#pragma once
// BaseController: one base of the line-push mode. Sums the strength of its buildings each
// frame; an enemy base none of whose buildings is still an enemy one is conquered, which moves
// the hero's respawn point here and makes this base the last conquered one.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class GameObject;
class Transform;
}  // namespace engine

namespace Legacy {
namespace Production {
class ProductionBuilding;
}

class BaseController : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<BaseController>& r);

  // ---- Scene data ----
  /// Position of the base in the chain; its buildings produce once currentLevel + 1 reaches it.
  int number = 0;
  /// Cleared when conquered.
  bool enemy = false;
  /// Strength the opposing side must reach against this base; must be above 0 for a base
  /// that is opposed (the line's goal divides by it). Checked by `marchline validate`.
  float powerToWin = 0;
  engine::Ref<BaseController> enemyBase;
  std::vector<engine::Ref<Production::ProductionBuilding>> buildings;
  /// Where the hero respawns once this base is conquered.
  engine::Ref<engine::Transform> playerSpawnPoint;
  /// First walking goals of units produced here, per side (copied by the buildings).
  engine::Ref<engine::Transform> friendlyFirstMovePoint;
  engine::Ref<engine::Transform> enemyFirstMovePoint;
  /// Switched off when this base is conquered.
  engine::Ref<engine::GameObject> backWall;
  engine::Ref<engine::GameObject> previosBase;
  engine::Ref<engine::GameObject> previosBridge;

  // ---- State ----
  /// Sum of buildingStrength of the buildings, recomputed each frame.
  float friendlyPower = 0;
  /// powerToWin of enemyBase, copied at creation.
  float enemyPower = 0;

  void Awake() override;
  void Update() override;
  /// Conquers the base: no longer enemy, walls and the previous base off, the hero's spawn
  /// point moved here (the hero placed there), GameController.main.currentLevel := number.
  void ConquerBase();

  /// `marchline validate`: a non-positive powerToWin where a line would divide by it.
  void CheckSetUp(std::vector<std::string>& faults) const;
};

}  // namespace Legacy
