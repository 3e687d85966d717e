/*
 * Walks the player along the array of zones: currentLevelId is the base and the zone after it is
 * the front. Awake restores the saved numbers, Start checks them and opens that pair, and Update
 * raises the spawn tick while GameState is Game. A win enters through LevelCompleted(), whose
 * routine stores the progress, moves the index and opens the win popup; NextLoad() then opens the
 * zone in front of the new base. LoadNext takes the index as Completion left it, so the two must
 * run in that order.
 */
#include "flow/GameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/GemsUI.h"
#include "economy/MoneyUI.h"
#include "flow/GoldUpgradeUI.h"
#include "flow/Level.h"
#include "flow/MenuUI.h"
#include "flow/PlayerController.h"
#include "flow/WinPopup.h"
#include "movement/CameraController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "services/AM_Analytics.h"

using engine::PlayerPrefs;

// The event is created on first use, so listeners can subscribe before a GameManager exists, and
// they do not depend on the order in which statics are initialised.
engine::Event<>& GameManager::spawnCrips() {
  static engine::Event<> e;
  return e;
}

engine::Event<>& GameManager::destroyAllCrips() {
  static engine::Event<> e;
  return e;
}

// Returns nullptr outside the array, so baseLevel() and currentLevel() can be asked at either end
// of the chain; callers test the result.
Level* GameManager::LevelAt(int index) const {
  if (index < 0 || index >= static_cast<int>(levels.size())) return nullptr;
  return levels[static_cast<size_t>(index)].get();
}

Level* GameManager::baseLevel() const { return LevelAt(currentLevelId); }
Level* GameManager::currentLevel() const { return LevelAt(currentLevelId + 1); }

void GameManager::Awake() {
  Instance = this;
  // Looks Instance up at each call instead of capturing this, so the callback answers 0 when there
  // is no manager.
  AM_Analytics::levelsFinished = [] { return Instance ? Instance->levelsFinished : 0; };
  engine::Time::SetTargetFrameRate(60);
  // Negative stored counts are not ours: the defaults stand in for them.
  levelsFinished = std::max(0, PlayerPrefs::GetInt("LevelsFinished", 0));
  // Only -1 means "use the save"; another negative selectLevel passes through here and is caught
  // by the range check in Start.
  currentLevelId = selectLevel != -1 ? selectLevel : std::max(0, PlayerPrefs::GetInt("Level", 0));
  GameState = ::GameState::Game;
}

void GameManager::Start() {
  // A stored index from a longer chain (or a selectLevel past the end) would leave no
  // hostile zone in front, or index past the array after the next win.
  const int last = static_cast<int>(levels.size()) - 3;
  // With five zones last is 2: bases 0 to 2 face fronts 1 to 3. With fewer than three zones last
  // is negative, so the index always falls back to 0.
  if (currentLevelId < 0 || currentLevelId > last) {
    engine::Log::Warn("start zone {} does not fit a chain of {} zones; starting at zone 0",
                      currentLevelId, levels.size());
    currentLevelId = 0;
  }
  if (currentLevelId >= 1 && AM_Analytics::Instance) AM_Analytics::Instance->ShowBanned();
  ShowLevelCounter();
  Level* base = baseLevel();
  Level* front = currentLevel();
  if (!base || !front) {
    engine::Log::Error("GameManager needs a chain of at least three zones");
    return;
  }
  base->gameObject().SetActive(true);
  front->gameObject().SetActive(true);
  if (PlayerController::Instance && base->playerSpawnPoint)
    PlayerController::Instance->transform().SetPosition(base->playerSpawnPoint->position());
  base->Init(true, currentLevelId);
  front->Init(false, currentLevelId + 1);
  // Built after both zones have been switched on and initialised, so that the mesh covers the pair
  // in play.
  UpdateNavMesh();
  if (AM_Analytics::Instance) AM_Analytics::Instance->GameStartLEvelReport();
}

void GameManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::A)) {
    if (MoneyUI::Instance) MoneyUI::Instance->AddMoney(100);
    if (GemsUI::Instance) GemsUI::Instance->AddGems(15);
  }
  if (GameState != ::GameState::Game) return;
  // coolDown starts at 0 unless the scene sets it, so the first frame of play raises a tick. The
  // frame that brings it to 0 or below still returns, and the next one fires, which makes the real
  // period slightly longer than maxTime.
  if (coolDown > 0) {
    coolDown -= engine::Time::deltaTime();
    return;
  }
  coolDown = maxTime;
  spawnCrips().Invoke();
}

void GameManager::LevelCompleted() { StartCoroutine(Completion()); }

void GameManager::NextLoad() { StartCoroutine(LoadNext()); }

void GameManager::UpdateNavMesh() {
  if (surface) surface->BuildNavMesh();
}

void GameManager::ClearSave() { PlayerPrefs::DeleteAll(); }

void GameManager::ShowLevelCounter() {
  // The 1LL widens the sum, because levelsFinished may reach the int maximum, where adding a plain
  // 1 would overflow.
  if (levelCounter) levelCounter->text = fmt::format("Level {}", levelsFinished + 1LL);
}

// With five zones, winning from base 1 gives 2 (2 + 2 is not 5), while winning from base 2 gives
// next = 3 and 3 + 2 = 5, so the chain wraps to 0.
int GameManager::NextLevelId() const {
  const int next = currentLevelId + 1;
  return static_cast<int>(levels.size()) == next + 2 ? 0 : next;
}

engine::Routine GameManager::Completion() {
  GameState = ::GameState::Pause;
  if (AM_Analytics::Instance) AM_Analytics::Instance->GameCompleteLevelReport();
  if (levelsFinished < std::numeric_limits<int>::max()) ++levelsFinished;  // no wrap
  PlayerPrefs::SetInt("LevelsFinished", levelsFinished);
  // Stored with the count, in the same frame's commit: a quit during the zoom and wait must
  // not leave the count one zone ahead of the index for good.
  const int next = NextLevelId();
  PlayerPrefs::SetInt("Level", next);
  if (PlayerController::Instance && PlayerController::Instance->Animator)
    PlayerController::Instance->Animator->SetTrigger("dance");
  if (MenuUI::Instance) MenuUI::Instance->HideInGame();
  if (winConfetti) winConfetti->SetActive(true);
  if (CameraController::Instance) co_await CameraController::Instance->ZoomToPlayer();
  co_await engine::WaitForSeconds(2);
  // Must come before currentLevelId moves on: baseLevel() reads that index and would otherwise
  // pick the new base instead of the zone left behind.
  if (Level* old = baseLevel()) {
    old->gameObject().SetActive(false);
    world().Destroy(old->gameObject());
  }
  currentLevelId = next;
  co_await engine::NextFrame();
  destroyAllCrips().Invoke();
  WinPopup::Show();
}

engine::Routine GameManager::LoadNext() {
  if (AM_Analytics::Instance) AM_Analytics::Instance->ShowBanned();
  // The index has already moved, so this is the zone after the one just won: with base 1 it opens
  // zone 2.
  if (Level* front = currentLevel()) {
    front->gameObject().SetActive(true);
    front->Init(false, currentLevelId + 1);
  }
  // Gives the newly activated zone a frame before the mesh is rebuilt.
  co_await engine::NextFrame();
  UpdateNavMesh();
  if (AM_Analytics::Instance) AM_Analytics::Instance->GameStartLEvelReport();
  ShowLevelCounter();
  if (auto* hero = PlayerController::Instance.get()) {
    hero->HealthUp();
    hero->ResetPlayerPosition();
  }
  if (GoldUpgradeUI::Instance) GoldUpgradeUI::Instance->ResetGold();
}

void GameManager::Reflect(engine::Reflection<GameManager>& r) {
  r.Field("surface", &GameManager::surface);
  r.Field("enemyColor", &GameManager::enemyColor);
  r.Field("friendlyColor", &GameManager::friendlyColor);
  r.Field("friendlyMat", &GameManager::friendlyMat);
  r.Field("enemyMat", &GameManager::enemyMat);
  r.Field("poof", &GameManager::poof).Optional();
  r.Field("levels", &GameManager::levels);
  r.Field("maxTime", &GameManager::maxTime);
  r.Field("selectLevel", &GameManager::selectLevel);
  r.Field("levelCounter", &GameManager::levelCounter);
  r.Field("winConfetti", &GameManager::winConfetti);
  r.Field("coolDown", &GameManager::coolDown);
  r.Field("currentLevelId", &GameManager::currentLevelId);
  r.Field("levelsFinished", &GameManager::levelsFinished);
  r.Static("GameState", &GameManager::GameState);
  r.Method("LevelCompleted", &GameManager::LevelCompleted);
  r.Method("NextLoad", &GameManager::NextLoad);
  r.Method("UpdateNavMesh", &GameManager::UpdateNavMesh);
  r.Method("ClearSave", &GameManager::ClearSave);
  r.CheckStops(&GameManager::CheckSetUp);
}

void GameManager::CheckSetUp(std::vector<std::string>& faults) const {
  // Written as !(maxTime > 0) so that NaN fails too, which maxTime <= 0 would let through. An
  // infinite period is refused because its countdown would never end.
  if (!(maxTime > 0) || !std::isfinite(maxTime))
    faults.push_back(fmt::format(
        "maxTime is {}: the spawn tick needs a period above 0 (waves would come every frame)",
        maxTime));
  if (levels.size() < 3)
    faults.push_back(fmt::format(
        "levels has {} zone(s): the chain needs at least three (a base, a front, one after)",
        levels.size()));
}
