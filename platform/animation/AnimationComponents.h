#pragma once
// Registers the animation component classes by name for scene files (see EngineComponents.h).

namespace engine {

/// Safe to call more than once.
void RegisterAnimationComponents();

}  // namespace engine
