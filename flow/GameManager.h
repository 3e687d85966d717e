#pragma once
// GameManager: the chain of zones and the game's global state. Starts the game at the saved
// zone, raises the spawn tick, runs the completion sequence when the hostile zone is won and
// loads the next one when the player leaves the win popup.
#include <memory>
#include <vector>

#include "flow/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class NavMeshSurface;
class Text;
}  // namespace engine
class Level;

class GameManager : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<GameManager>& r);

  static inline engine::Ref<GameManager> Instance;
  static inline ::GameState GameState = ::GameState::Menu;
  /// The spawn tick: every unit spawner releases a wave.
  static engine::Event<>& spawnCrips();
  /// End of the completion sequence: every unit leaves the field.
  static engine::Event<>& destroyAllCrips();

  engine::Ref<engine::NavMeshSurface> surface;
  engine::Color enemyColor{1, 0.2f, 0.2f, 1};
  engine::Color friendlyColor{0.2f, 0.5f, 1, 1};
  engine::MaterialPtr friendlyMat;
  engine::MaterialPtr enemyMat;
  /// Smoke where an aeroplane or a tank is removed.
  engine::Ref<engine::GameObject> poof;
  std::vector<engine::Ref<Level>> levels;
  float maxTime = 10;    // seconds between spawn ticks
  int selectLevel = -1;  // -1: start at the saved zone
  engine::Ref<engine::Text> levelCounter;
  engine::Ref<engine::GameObject> winConfetti;
  float coolDown = 0;  // seconds to the next spawn tick
  int currentLevelId = 0;
  int levelsFinished = 0;

  /// The friendly zone the hero stands on.
  Level* baseLevel() const;
  /// The hostile zone being fought (nullptr between a win and NextLoad's zone).
  Level* currentLevel() const;
  int GetLevelId() const { return levelsFinished; }
  /// True when the chain has just wrapped to index 0.
  bool CheckLoop() const { return currentLevelId == 0; }
  /// Starts the completion routine and returns at once. The won zone's progress (the raised
  /// "LevelsFinished" and the moved-on "Level") is stored at once, in one frame's commit; the
  /// zone index in memory moves on after the zoom and wait.
  void LevelCompleted();
  /// Starts the next-zone routine and returns at once.
  void NextLoad();
  void UpdateNavMesh();
  /// Deletes every stored setting.
  void ClearSave();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  /// Set-up faults with which the game cannot run: a spawn period of 0 or less (a wave
  /// every frame, without end) and a chain of fewer than three zones.
  void CheckSetUp(std::vector<std::string>& faults) const;
  engine::Routine Completion();
  engine::Routine LoadNext();
  void ShowLevelCounter();
  Level* LevelAt(int index) const;
  /// The base zone index after the current one is won: the next, or 0 when the zone won is
  /// the second-to-last (the chain wraps; the last zone is never played).
  int NextLevelId() const;
};
