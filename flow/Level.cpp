/*
 * Init sets a zone's side and scenery, then LateStart announces that side over the next two
 * frames. A hostile zone is won through two flags, which may be set in either order:
 * PlayerJoinLevel and LevelComplete each set one and let CheckFinish decide. Both the start and
 * the win reach ChangeState through the changeState event.
 */
#include "flow/Level.h"

#include "flow/GameManager.h"
#include "flow/Tower.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"

// One event shared by all zones, built on first use, so early subscribers find it ready.
engine::Event<>& Level::levelCanEnded() {
  static engine::Event<> e;
  return e;
}

namespace {
void SetObjectActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void SetTowerActive(const engine::Ref<Tower>& tower, bool on) {
  if (tower) tower->gameObject().SetActive(on);
}
}  // namespace

void Level::Init(bool isFriendlyIn, int levelID) {
  isFriendly = isFriendlyIn;
  LevelID = levelID;
  // Init may run again on the same zone; the flag keeps ChangeState from being added as a listener
  // twice.
  if (!subscribed_) {
    subscribed_ = true;
    changeState.AddListener(this, "ChangeState", [this](bool f) { ChangeState(f); });
  }
  SetObjectActive(backBridge, !isFriendly);
  SetObjectActive(frontBridge, isFriendly);
  SetTowerActive(friendlyTower, isFriendly);
  SetTowerActive(enemyTower, !isFriendly);
  StartCoroutine(LateStart());
}

engine::Routine Level::LateStart() {
  // The wait lets components that subscribe in their own Start, such as pads, be listening before
  // the side is announced.
  co_await engine::NextFrame();
  changeState.Invoke(isFriendly);
  co_await engine::NextFrame();
  AfterBuildNav();
}

void Level::AfterBuildNav() {
  if (isFriendly)
    endLevelEvent.Invoke();
  else
    StartLevel.Invoke();
}

void Level::ChangeState(bool friendly) {
  GameManager* gm = GameManager::Instance.get();
  if (gm) {
    const engine::MaterialPtr& mat = friendly ? gm->friendlyMat : gm->enemyMat;
    for (auto& r : renderers)
      if (r) r->SetSharedMaterial(mat);
  }
  // Turning friendly only adds the front bridge and tower; the back bridge and enemy tower stay as
  // they were.
  if (!friendly) return;
  SetObjectActive(frontBridge, true);
  SetTowerActive(friendlyTower, true);
}

bool Level::PlayerJoinLevel() {
  playerInLevel = true;
  return CheckFinish();
}

void Level::LevelComplete() {
  levelCompleted = true;
  if (!CheckFinish()) levelCanEnded().Invoke();
}

// The side flips before the events go out, so listeners that read isFriendly see the new one, and
// a repeated call stops at the first test. With the tower down but no hero at the flag it returns
// false, and LevelComplete raises levelCanEnded instead.
bool Level::CheckFinish() {
  if (isFriendly || !playerInLevel || !levelCompleted) return false;
  isFriendly = true;
  endLevelEvent.Invoke();
  changeState.Invoke(true);
  if (GameManager::Instance) GameManager::Instance->LevelCompleted();
  return true;
}

void Level::Reflect(engine::Reflection<Level>& r) {
  r.Field("IsBossLevel", &Level::IsBossLevel);
  r.Field("StartLevel", &Level::StartLevel);
  r.Field("LevelID", &Level::LevelID);
  r.Field("isFriendly", &Level::isFriendly);
  r.Field("bridgeRange", &Level::bridgeRange);
  r.Field("renderers", &Level::renderers);
  r.Field("minPoint", &Level::minPoint);
  r.Field("endLevelEvent", &Level::endLevelEvent);
  r.Field("playerSpawnPoint", &Level::playerSpawnPoint);
  r.Field("frontBridge", &Level::frontBridge);
  r.Field("backBridge", &Level::backBridge);
  r.Field("enemyTower", &Level::enemyTower).Optional();
  r.Field("friendlyTower", &Level::friendlyTower);
  r.Field("playerInLevel", &Level::playerInLevel);
  r.Field("levelCompleted", &Level::levelCompleted);
  r.Method("AfterBuildNav", &Level::AfterBuildNav);
  r.Method("PLayerLeaveLevel", &Level::PLayerLeaveLevel);
  r.Method("LevelComplete", &Level::LevelComplete);
}
