/*
 * Holds the mode's state and level, and announces changes made through SetGameState. Code that
 * assigns `state` directly, as LineController does, raises no event.
 */
#include "prototype/GameController.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/serialization/Reflection.h"

namespace Legacy {

void GameController::Awake() { main = this; }

void GameController::SetGameState(GameState newState) {
  // Stored before the event, since PlayerController's listener reads `state` and not the argument.
  state = newState;
  OnChangeState.Invoke(state);
}

void GameController::SetGameStateIndex(int index) {
  // captureBase has to stay the last state, as it is the upper bound here.
  if (index < 0 || index > static_cast<int>(GameState::captureBase)) {
    engine::Log::Error("{}: GameController.SetGameStateIndex: no state {}", gameObject().name(),
                       index);
    return;
  }
  SetGameState(static_cast<GameState>(index));
}

void GameController::Reflect(engine::Reflection<GameController>& r) {
  r.Field("currentLevel", &GameController::currentLevel);
  r.Field("OnChangeState", &GameController::OnChangeState);
  r.Field("state", &GameController::state);
  r.Field("currentLine", &GameController::currentLine);
  r.Method("SetGameStateIndex", &GameController::SetGameStateIndex);
  r.Static("main", &GameController::main);
}

}  // namespace Legacy
