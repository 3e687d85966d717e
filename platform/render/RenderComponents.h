#pragma once
// Registers the render component classes by name for scene files (see EngineComponents.h).

namespace engine {

/// Safe to call more than once.
void RegisterRenderComponents();

}  // namespace engine
