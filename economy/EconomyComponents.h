#pragma once
// Registers the component classes of economy/ (the currencies (money, gems, gold ingots) and the
// spawner bonus levels) by name, so scene files can create them.

namespace game {
/// Safe to call more than once. RegisterGameComponents calls it for the whole game; a test of
/// this folder alone may call it directly.
void RegisterEconomyComponents();
}  // namespace game
