/*
 * Switches windows, joystick, time scale and game state together, so that play stops and resumes
 * as a whole. ShowFail freezes time; revive and restart both undo that, while NextUI leaves the
 * time scale alone. Each way back ends with the in-game interface shown and the state set to Game.
 */
#include "flow/MenuUI.h"

#include "flow/GameManager.h"
#include "flow/PlayerController.h"
#include "movement/JoyStick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/SceneManager.h"
#include "platform/serialization/Reflection.h"
#include "services/AM_Analytics.h"
#include "services/RewardController.h"

namespace {
void SetAll(const std::vector<engine::Ref<engine::GameObject>>& list, bool on) {
  for (const auto& go : list)
    if (go) go->SetActive(on);
}

void SwitchIfSet(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void MenuUI::ShowInGame() {
  SwitchIfSet(inGameWindow, true);
  JoyStick::Enabled = true;
  SetAll(counters, true);
}

void MenuUI::HideInGame() {
  JoyStick::Enabled = false;
  SwitchIfSet(inGameWindow, false);
  SetAll(counters, false);
}

void MenuUI::ShowFail() {
  HideInGame();
  // Time stays stopped until BackToPlay or RestartUI sets the scale to 1 again.
  engine::Time::SetTimeScale(0);
  SwitchIfSet(failWindow, true);
}

void MenuUI::ReviveForReward() {
  engine::Ref<MenuUI> self = this;
  Utility::RewardController::ShowReward("revive", [self] {
    // The reward arrives later, when this menu may be gone, hence the test before use.
    if (self) self->Revive();
  });
}

// Unlike a restart, this neither moves the hero nor takes money.
void MenuUI::Revive() {
  BackToPlay();
  if (PlayerController::Instance) PlayerController::Instance->HealthUp();
}

void MenuUI::BackToPlay() {
  engine::Time::SetTimeScale(1);
  ShowInGame();
  SwitchIfSet(failWindow, false);
  GameManager::GameState = GameState::Game;
}

void MenuUI::RestartUI() {
  engine::Time::SetTimeScale(1);
  if (AM_Analytics::Instance) AM_Analytics::Instance->ShowInterstitianAddddd();
  // The hero is moved and healed before the fail window closes and the joystick comes back.
  if (PlayerController::Instance) PlayerController::Instance->ResetPlayer();
  SwitchIfSet(failWindow, false);
  ShowInGame();
  GameManager::GameState = GameState::Game;
}

void MenuUI::NextUI() {
  GameManager* gm = GameManager::Instance.get();
  // The count must exceed 3: at 3 finished zones no interstitial is asked for, at 4 it is.
  if (gm && gm->levelsFinished > 3 && AM_Analytics::Instance)
    AM_Analytics::Instance->ShowInterstitianAddddd();
  ShowInGame();
  GameManager::GameState = GameState::Game;
  if (!gm) return;
  // A wrapped chain reloads the scene in place of NextLoad; the return keeps both from happening.
  if (gm->CheckLoop()) {
    engine::SceneManager::LoadScene(0);
    return;
  }
  gm->NextLoad();
}

void MenuUI::Reflect(engine::Reflection<MenuUI>& r) {
  r.Field("failWindow", &MenuUI::failWindow);
  r.Field("inGameWindow", &MenuUI::inGameWindow);
  r.Field("counters", &MenuUI::counters);
  r.Method("ShowInGame", &MenuUI::ShowInGame);
  r.Method("HideInGame", &MenuUI::HideInGame);
  r.Method("ShowFail", &MenuUI::ShowFail);
  r.Method("ReviveForReward", &MenuUI::ReviveForReward);
  r.Method("RestartUI", &MenuUI::RestartUI);
  r.Method("NextUI", &MenuUI::NextUI);
}
