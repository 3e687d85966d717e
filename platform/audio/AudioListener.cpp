/*
 * Holds the listener volume and pause flag shared by the whole program.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/Mathf.h"

namespace engine {

float AudioListener::volume_ = 1.0f;
bool AudioListener::pause = false;

void AudioListener::SetVolume(float v) { volume_ = Mathf::Clamp01(v); }

}  // namespace engine
