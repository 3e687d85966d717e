#include "flow/MenuUI.h"

#include "platform/serialization/Reflection.h"

#include "flow/GameManager.h"
#include "monetisation/AM_Analytics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace {
void SetAll(const std::vector<engine::Ref<engine::GameObject>>& list, bool on) {
  for (const auto& go : list)
    if (go) go->SetActive(on);
}
}  // namespace

void MenuUI::ShowInGame() {
  if (inGameWindow) inGameWindow->SetActive(true);
  SetAll(counters, true);
}

void MenuUI::HideInGame() {
  if (inGameWindow) inGameWindow->SetActive(false);
  SetAll(counters, false);
}

void MenuUI::ShowFail() {
  HideInGame();
  engine::Time::SetTimeScale(0);
  if (failWindow) failWindow->SetActive(true);
}

void MenuUI::NextUI() {
  GameManager* gm = GameManager::Instance.get();
  if (gm && gm->levelsFinished > 3 && AM_Analytics::Instance)
    AM_Analytics::Instance->ShowInterstitianAddddd();
  ShowInGame();
  GameManager::GameState = GameState::Game;
  if (!gm) return;
  if (gm->CheckLoop()) {
    world().RequestSceneReload(0);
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
  r.Method("NextUI", &MenuUI::NextUI);
}
