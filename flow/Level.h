#pragma once
// Level: one zone of the chain. It is switched on and told its side and index by the chain
// (Init), colours itself, shows the right bridges and towers, and announces its side to its
// components (changeState). A hostile zone turns friendly once its enemy tower has fallen
// (LevelComplete) and the hero has reached its flag (PlayerJoinLevel).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Renderer;
}
class Tower;

class Level : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<Level>& r);

  /// Raised when a tower of some zone falls and that zone is not finished by it.
  static engine::Event<>& levelCanEnded();

  bool IsBossLevel = false;
  /// Raised once when a hostile zone has started; listeners come from the scene.
  engine::Event<> StartLevel;
  /// Index of this zone in GameManager::levels; part of spawner and cannon stored keys.
  int LevelID = 0;
  bool isFriendly = false;
  /// Half-width (world x around 0) of the band units march into and shells aim at.
  float bridgeRange = 4;
  /// Side announcement to the zone's components (true = friendly).
  engine::Event<bool> changeState;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  /// Its z is the army line's rearmost position.
  engine::Ref<engine::Transform> minPoint;
  /// Raised when the zone is friendly at start and when it turns friendly.
  engine::Event<> endLevelEvent;
  engine::Ref<engine::Transform> playerSpawnPoint;
  engine::Ref<engine::GameObject> frontBridge;
  engine::Ref<engine::GameObject> backBridge;
  engine::Ref<Tower> enemyTower;  // may be absent
  engine::Ref<Tower> friendlyTower;
  bool playerInLevel = false;
  bool levelCompleted = false;

  /// Called by the chain right after switching the zone on: side, index, bridges, towers,
  /// then the two-frame LateStart routine.
  void Init(bool isFriendlyIn, int levelID);
  /// Raises endLevelEvent if friendly, else StartLevel (for scene listeners).
  void AfterBuildNav();
  /// The hero finished the flag animation; true when this won the zone.
  bool PlayerJoinLevel();
  void PLayerLeaveLevel() { playerInLevel = false; }
  /// A tower of this zone fell.
  void LevelComplete();
  /// The zone's own listener of changeState: side materials, front bridge, friendly tower.
  void ChangeState(bool friendly);

 private:
  engine::Routine LateStart();
  bool CheckFinish();
  bool subscribed_ = false;
};
