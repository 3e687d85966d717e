#pragma once
#include <array>
#include <cstdint>

/// The game's global state, held in GameManager::GameState.
enum class GameState : int32_t {
  Menu = 0,   // before the manager exists; never set by the game
  Game = 1,   // play runs: spawn ticks fire, diggers mine
  Pause = 2,  // a zone has been won (set by the completion sequence)
};

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<::GameState> {
  static constexpr std::array names{"Menu", "Game", "Pause"};
};
}  // namespace engine
