#pragma once
// GameController: the line-push mode's state. Units and buildings read `state` and
// `currentLevel` through the single instance `main`; the hero's start-attack button moves the
// mode to the capture of the enemy base.
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
template <class E>
struct EnumNames;
class Transform;
}  // namespace engine

namespace Legacy {

class GameController : public engine::Behaviour {
 public:
  enum class GameState { attack = 0, waitAtLine = 1, captureBase = 2 };

  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<GameController>& r);

  /// The instance, set at creation (the last one created wins).
  static inline engine::Ref<GameController> main;

  /// `number` of the last conquered base; 0 at start.
  int currentLevel = 0;
  /// Raised by SetGameState with the new state.
  engine::Event<GameState> OnChangeState;
  GameState state = GameState::attack;
  /// The front-line object, hidden by the hero when the capture begins.
  engine::Ref<engine::Transform> currentLine;

  void Awake() override;
  /// Sets `state` and announces it.
  void SetGameState(GameState newState);
  /// SetGameState by number (0 attack, 1 waitAtLine, 2 captureBase) for scene controls.
  void SetGameStateIndex(int index);
};

}  // namespace Legacy

template <>
struct engine::EnumNames<Legacy::GameController::GameState> {
  static constexpr std::array names{"attack", "waitAtLine", "captureBase"};
};
