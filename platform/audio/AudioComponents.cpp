/*
 * Binds the audio components to the names that scene files use, and hooks the sound log into state
 * dumps.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/serialization/Reflection.h"

namespace engine {

// Scene files refer to these texts, so renaming one breaks scenes that use it. The playing state
// is left out, as it belongs to a run.
void AudioSource::Reflect(Reflection<AudioSource>& r) {
  r.Field("clip", &AudioSource::clip);
  r.Field("pitch", &AudioSource::pitch);
  r.Field("volume", &AudioSource::volume);
  r.Field("loop", &AudioSource::loop);
  r.Field("mute", &AudioSource::mute);
  r.Field("playOnAwake", &AudioSource::playOnAwake);
  r.Method("Play", &AudioSource::Play);
  r.Method("Stop", &AudioSource::Stop);
}

void AudioListener::Reflect(Reflection<AudioListener>& r) {
  r.Static("volume", &AudioListener::volume_);
  r.Static("pause", &AudioListener::pause);
}

void RegisterAudioComponents() {
  RegisterReflected<AudioSource>();
  RegisterReflected<AudioListener>();
  AudioLog::RegisterDumpSection();
}

}  // namespace engine
