#pragma once
// Registers the navigation component classes by name for scene files (see EngineComponents.h).

namespace engine {

/// Safe to call more than once.
void RegisterNavigationComponents();

}  // namespace engine
