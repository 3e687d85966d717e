#pragma once
// AudioSource: plays a clip from its object. Every play is written to the world's AudioLog
// (source path, frame, pitch) so runs can be checked without a sound device.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace engine {

template <class T>
class Reflection;

class AudioSource : public Behaviour {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<AudioSource>& r);
  AudioSource() = default;
  /// Copies the settings; the copy is silent.
  AudioSource(const AudioSource& other);

  AudioClipPtr clip;
  /// Playback speed and pitch factor; 1 plays the clip as made. Negative plays backwards.
  float pitch = 1.0f;
  /// 0..1, multiplied by the clip's and the listener's volume.
  float volume = 1.0f;
  bool loop = false;
  bool mute = false;
  /// Plays `clip` whenever the object is switched on.
  bool playOnAwake = false;

  /// Starts `clip` from the beginning. A source that is switched off, or has no clip, does
  /// nothing (and logs why: a set-up fault of the scene).
  void Play();
  /// Plays `other` once on top of whatever plays, at volume * volumeScale.
  void PlayOneShot(const AudioClipPtr& other, float volumeScale = 1.0f);
  void Stop() { playing_ = false; }
  /// True while the clip of the last Play has not run out (unscaled time) or loops.
  bool isPlaying() const;

  void OnEnable() override;

 private:
  bool Playable(const AudioClipPtr& c, const char* what) const;
  bool playing_ = false;
  double startedAt_ = 0;
};

}  // namespace engine
