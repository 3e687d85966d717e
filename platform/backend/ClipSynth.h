#pragma once
// ClipSynth: the waveforms of the game's sounds, made by the program so no sound files ship.
// Each kind lasts AudioClip's length for it, at pitch 1.
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine::backend {

/// Mono samples in -1..1 at `sampleRate` (Hz), fading to silence at the end.
std::vector<float> SynthesiseClip(SynthKind kind, int sampleRate);

}  // namespace engine::backend
