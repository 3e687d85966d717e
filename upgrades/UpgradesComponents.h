#pragma once
// Registers the component classes of upgrades/ (the upgrade zones and their panels, the gold
// digger) by name, so scene files can create them.

namespace game {
/// Safe to call more than once. RegisterGameComponents calls it for the whole game; a test of
/// this folder alone may call it directly.
void RegisterUpgradesComponents();
}  // namespace game
