#pragma once
// Registers the component classes of flow/ (the zone chain, the hero and the screens over them) by
// name, so scene files can create them.

namespace game {
/// Safe to call more than once. RegisterGameComponents calls it for the whole game; a test of
/// this folder alone may call it directly.
void RegisterFlowComponents();
}  // namespace game
