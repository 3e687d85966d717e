#pragma once
// Registers the interface component classes by name for scene files (see EngineComponents.h).

namespace engine {

/// Safe to call more than once.
void RegisterUiComponents();

}  // namespace engine
