#pragma once
// Registers the component classes of cosmetics/ (skins and materials of the hero, and the grids
// that pick them) by name, so scene files can create them.

namespace game {
/// Safe to call more than once. RegisterGameComponents calls it for the whole game; a test of
/// this folder alone may call it directly.
void RegisterCosmeticsComponents();
}  // namespace game
