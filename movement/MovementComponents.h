#pragma once
// Registers the component classes of movement/ (agents, facing, the joystick and the cameras) by
// name, so scene files can create them.

namespace game {
/// Safe to call more than once. RegisterGameComponents calls it for the whole game; a test of
/// this folder alone may call it directly.
void RegisterMovementComponents();
}  // namespace game
