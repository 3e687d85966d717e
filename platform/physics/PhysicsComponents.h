#pragma once
// Registers the physics component classes by name for scene files (see EngineComponents.h).

namespace engine {

/// Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
