/*
 * Plays the sounds a world has logged through an SDL audio device. On the game thread, Update
 * walks the new log entries, finds the synth for each and adds a voice through Play. On SDL's
 * audio thread, Callback has Mix add those voices into the output and drop the finished ones. The
 * mutex covers the voices, volume and mute flag that both threads touch; the clip and kind caches
 * and the log position are used without it, so they must stay off the audio thread.
 */
#include "platform/backend/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/serialization/ObjectPath.h"

namespace engine::backend {

namespace {
// Many shots at once would clip; the mix leaves room for a handful at full volume.
constexpr float kMasterGain = 0.35f;
constexpr size_t kMaxVoices = 48;

void Callback(void* user, Uint8* stream, int bytes) {
  // Mix adds to the buffer and returns early when muted, so it has to start as silence.
  SDL_memset(stream, 0, static_cast<size_t>(bytes));
  // A stereo float frame takes 8 bytes, so 4096 bytes make 512 frames.
  static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

AudioMixer::~AudioMixer() {
  // Closing the device ends the callbacks before the voices and samples they read are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioMixer::Open() {
  // Without a sound card ALSA only fills the terminal with complaints; sound servers may
  // still be there.
  if (!std::filesystem::exists("/dev/snd") && !SDL_GetHint(SDL_HINT_AUDIODRIVER))
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("audio: no audio system ({}); playing silently", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = Callback;
  want.userdata = this;
  // The final 0 allows no format changes, so SDL converts where needed and Mix can rely on 44.1
  // kHz stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Log::Info("audio: no audio device ({}); playing silently", SDL_GetError());
    return false;
  }
  // SDL opens devices paused, so the callback does not run until this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

const std::vector<float>& AudioMixer::Samples(SynthKind kind) {
  auto it = clips_.find(kind);
  // Voices keep pointers to these vectors. Map entries stay in place when others are added, so a
  // replacement container must guarantee the same.
  if (it == clips_.end()) it = clips_.emplace(kind, SynthesiseClip(kind, kSampleRate)).first;
  return it->second;
}

void AudioMixer::Play(SynthKind kind, float pitch, float volume) {
  // A voice at pitch 0 would never advance, and so would hold its slot without ending.
  if (pitch == 0 || volume <= 0) return;
  // Done before taking the lock, so that synthesising a new clip does not hold up the audio
  // thread.
  const std::vector<float>& samples = Samples(kind);
  std::lock_guard lock(mutex_);
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());  // the oldest goes
  // A negative pitch plays the clip backwards, from its end.
  double start = pitch < 0 ? static_cast<double>(samples.size() - 1) : 0.0;
  voices_.push_back({&samples, start, pitch, volume});
}

void AudioMixer::Mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  // Returning before any position moves is what makes voices resume where they were.
  if (muted_) return;
  const float gain = kMasterGain * volume_;
  for (Voice& v : voices_) {
    const auto& s = *v.samples;
    for (int i = 0; i < frames; ++i) {
      // The position is cut to a whole sample without interpolation: pitch 1.5 reads samples 0, 1,
      // 3, 4.
      auto index = static_cast<long long>(v.position);
      if (index < 0 || index >= static_cast<long long>(s.size())) break;
      float sample = s[static_cast<size_t>(index)] * v.volume * gain;
      out[2 * i] += sample;
      out[2 * i + 1] += sample;
      v.position += v.pitch;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return v.position < 0 || v.position >= static_cast<double>(v.samples->size());
  });
}

void AudioMixer::SetVolume(float volume) {
  std::lock_guard lock(mutex_);
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

void AudioMixer::SetMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
}

bool AudioMixer::muted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

size_t AudioMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

SynthKind AudioMixer::KindOf(World& world, const std::string& sourcePath, const std::string& clip) {
  // Answers are kept per clip name, so the first play of a name settles its synth for later ones
  // from any source.
  if (auto it = kinds_.find(clip); it != kinds_.end()) return it->second;
  std::optional<SynthKind> kind;
  // The source's own clip tells the synth; a one-shot of another clip falls back on its name.
  if (GameObject* go = ObjectPath::Resolve(sourcePath, nullptr, world.roots(), nullptr))
    if (auto* source = go->GetComponent<AudioSource>();
        source && source->clip && source->clip->name() == clip)
      kind = source->clip->synth();
  if (!kind) {
    std::string lower = clip;
    // Only the first letter changes, which turns "ChestGold" into the "chestGold" that ParseSynth
    // expects. A name that still does not match becomes a click.
    if (!lower.empty()) lower[0] = static_cast<char>(std::tolower(lower[0]));
    kind = AudioClip::ParseSynth(lower);
  }
  return kinds_[clip] = kind.value_or(SynthKind::Click);
}

void AudioMixer::Update(World& world) {
  AudioLog* log = world.FindSystem<AudioLog>();
  if (!log) return;
  const auto& entries = log->entries();
  if (entries.size() < logged_) logged_ = 0;  // the log was cleared
  for (; logged_ < entries.size(); ++logged_) {
    const auto& e = entries[logged_];
    // The position in the log advances even without a device, so silent plays do not pile up and
    // sound later.
    if (device_) Play(KindOf(world, e.source, e.clip), e.pitch, e.volume);
  }
  // While the device is paused Mix is not called, so voices keep their positions until the pause
  // ends.
  if (device_) SDL_PauseAudioDevice(device_, AudioListener::pause ? 1 : 0);
}

}  // namespace engine::backend
