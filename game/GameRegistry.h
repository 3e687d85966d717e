#pragma once
// Registers every game component class by name, so scene files can create them.

namespace game {
/// Safe to call more than once; the front ends call it before loading a scene.
void RegisterGameComponents();
}  // namespace game
