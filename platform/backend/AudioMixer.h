#pragma once
// AudioMixer: plays every sound the world records in its AudioLog, mixed on an SDL audio
// device (44.1 kHz stereo float), each voice at its pitch and logged volume (source x clip x
// listener). Clips are synthesised on first use. Without an audio device the game plays
// silently: Update still drains the log, nothing is heard.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {
class World;
}

namespace engine::backend {

class AudioMixer {
 public:
  static constexpr int kSampleRate = 44100;

  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  /// Opens the default output device; false (and silent play) when there is none.
  bool Open();
  bool hasDevice() const { return device_ != 0; }
  /// After each frame: starts a voice for every play logged since the last call.
  void Update(World& world);
  /// Starts a voice directly (Update's path, and tests).
  void Play(SynthKind kind, float pitch, float volume);
  /// Adds `frames` stereo frames of the playing voices into `out` (the device's callback).
  void Mix(float* out, int frames);
  size_t voiceCount() const;
  /// The master volume, 0 (silent) to 1 (as mixed); values outside are clamped.
  void SetVolume(float volume);
  float volume() const;
  /// Muted: the device hears silence and the playing voices hold where they are until the
  /// mixer is unmuted (the window is away).
  void SetMuted(bool muted);
  bool muted() const;

 private:
  struct Voice {
    const std::vector<float>* samples;
    double position;  // in samples; moves by the pitch each output frame
    float pitch, volume;
  };
  SynthKind KindOf(World& world, const std::string& sourcePath, const std::string& clip);
  const std::vector<float>& Samples(SynthKind kind);

  unsigned device_ = 0;
  size_t logged_ = 0;  // AudioLog entries already started
  std::map<SynthKind, std::vector<float>> clips_;
  std::unordered_map<std::string, SynthKind> kinds_;  // clip name -> its synth
  mutable std::mutex mutex_;                          // voices_: game thread vs device
  std::vector<Voice> voices_;
  float volume_ = 1;    // guarded by mutex_
  bool muted_ = false;  // guarded by mutex_
};

}  // namespace engine::backend
