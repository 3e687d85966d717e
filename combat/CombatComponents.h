#pragma once
// Registers the component classes of combat/ (what can be hit: targets, hit checks, the healing
// effect) by name, so scene files can create them.

namespace game {
/// Safe to call more than once. RegisterGameComponents calls it for the whole game; a test of
/// this folder alone may call it directly.
void RegisterCombatComponents();
}  // namespace game
