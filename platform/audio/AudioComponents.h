#pragma once
// Registers the audio component classes by name for scene files (see EngineComponents.h) and
// the "sounds" section of state dumps.

namespace engine {

/// Safe to call more than once.
void RegisterAudioComponents();

}  // namespace engine
