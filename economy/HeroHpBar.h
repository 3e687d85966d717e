#pragma once
// HeroHpBar: hides or shows the hero's health bar while an upgrade window is open. Goes
// through PlayerCanvas where the hero canvas exists in this build, and is a no-op otherwise.
#if __has_include("movement/PlayerCanvas.h")
#include "movement/PlayerCanvas.h"
#define MARCHLINE_HAS_PLAYER_CANVAS 1
#endif

namespace hero_hp_bar {

template <class C>
void ToggleOn(bool on) {
  if constexpr (requires { C::Instance->ToggleHpBar(true); }) {
    if (C::Instance) C::Instance->ToggleHpBar(on);
  }
}

/// The hero's bar shows when `on`.
inline void Toggle([[maybe_unused]] bool on) {
#ifdef MARCHLINE_HAS_PLAYER_CANVAS
  ToggleOn<PlayerCanvas>(on);
#endif
}

}  // namespace hero_hp_bar
