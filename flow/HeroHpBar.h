#pragma once
// HeroHpBar: hides or shows the hero's health bar while an upgrade window is open.
#include "flow/PlayerCanvas.h"

namespace hero_hp_bar {

/// The hero's bar shows when `on`; nothing happens while the hero has no canvas.
inline void Toggle(bool on) {
  if (PlayerCanvas::Instance) PlayerCanvas::Instance->ToggleHpBar(on);
}

}  // namespace hero_hp_bar
