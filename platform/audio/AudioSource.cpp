/*
 * Starts clips by writing them to the world's AudioLog and tracks whether the main clip is still
 * running. Nothing is rendered here: the playing state is worked out from the start time, the clip
 * length and the pitch.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      pitch(other.pitch),
      volume(other.volume),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

bool AudioSource::Playable(const AudioClipPtr& c, const char* what) const {
  if (!c) {
    Log::Warn("AudioSource on '{}': {} without a clip", gameObject().name(), what);
    return false;
  }
  if (!isActiveAndEnabled()) {
    Log::Warn("AudioSource on '{}': cannot {} while switched off", gameObject().name(), what);
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!Playable(clip, "Play")) return;
  playing_ = true;
  startedAt_ = world().timeState().unscaledTime;
  // Volumes of 0.5, 0.8 and 0.5 are logged as 0.2. A muted play is still logged, at 0.
  float heard = mute ? 0.0f : volume * clip->volume() * AudioListener::volume();
  world().System<AudioLog>().Record(*this, *clip, heard);
}

// Leaves playing_ and startedAt_ alone, so a one-shot does not affect isPlaying().
void AudioSource::PlayOneShot(const AudioClipPtr& other, float volumeScale) {
  if (!Playable(other, "PlayOneShot")) return;
  float heard = mute ? 0.0f : volume * volumeScale * other->volume() * AudioListener::volume();
  world().System<AudioLog>().Record(*this, *other, heard);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  // Direction does not matter for duration, and the floor avoids dividing by zero. An 0.8 second
  // clip at pitch 2 or -2 runs for 0.4 seconds.
  float speed = std::fabs(pitch) > 1e-3f ? std::fabs(pitch) : 1e-3f;
  return world().timeState().unscaledTime - startedAt_ < clip->length() / speed;
}

void AudioSource::OnEnable() {
  // Testing the clip first keeps an empty source from logging a warning on each enable.
  if (playOnAwake && clip) Play();
}

}  // namespace engine
