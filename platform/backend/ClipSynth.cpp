#include "platform/backend/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::backend {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

/// Repeatable white noise (the same shot every time).
struct Noise {
  uint32_t state = 0x9e3779b9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

/// Notes one after another (frequency in Hz), each a plucked sine with a bright overtone.
float Arpeggio(float t, float length, const std::vector<float>& notes) {
  float step = length / static_cast<float>(notes.size());
  auto index = std::min(notes.size() - 1, static_cast<size_t>(t / step));
  float local = t - step * static_cast<float>(index), f = notes[index];
  float env = std::exp(-local * 9.0f);
  return env * (0.7f * std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2 * f * t));
}

float Sample(SynthKind kind, float t, float length, Noise& noise, float& low) {
  switch (kind) {
    case SynthKind::Shot: {
      // A falling square chirp over a burst of noise.
      float f = 900.0f * std::exp(-t * 30.0f) + 180.0f;
      float square = std::sin(kTau * f * t) > 0 ? 0.5f : -0.5f;
      return std::exp(-t * 35.0f) * (0.6f * square + 0.4f * noise.Next());
    }
    case SynthKind::Explosion: {
      // Low-passed noise with a deep thump.
      low += 0.08f * (noise.Next() - low);
      float thump = std::sin(kTau * (60.0f + 40.0f * std::exp(-t * 8)) * t);
      return std::exp(-t * 5.0f) * (2.5f * low + 0.5f * thump);
    }
    case SynthKind::Upgrade:
      return Arpeggio(t, length, {523.3f, 659.3f, 784.0f, 1046.5f});
    case SynthKind::Flag:
      return Arpeggio(t, length, {392.0f, 523.3f, 392.0f, 659.3f});
    case SynthKind::Chest:
      return Arpeggio(t, length, {880.0f, 1318.5f});
    case SynthKind::ChestGold:
      return Arpeggio(t, length, {1046.5f, 1318.5f, 1568.0f, 2093.0f, 2637.0f});
    case SynthKind::Click:
      return std::exp(-t * 300.0f) * std::sin(kTau * 2000.0f * t);
  }
  return 0;
}
}  // namespace

std::vector<float> SynthesiseClip(SynthKind kind, int sampleRate) {
  float length = AudioClip(kind).length();
  auto count = static_cast<size_t>(std::max(1.0f, length * static_cast<float>(sampleRate)));
  std::vector<float> out(count);
  Noise noise;
  float low = 0;
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    // The last 5 ms fade out, so no clip ends in a click.
    float tail = std::min(1.0f, (length - t) / 0.005f);
    out[i] = std::clamp(Sample(kind, t, length, noise, low) * tail, -1.0f, 1.0f);
  }
  return out;
}

}  // namespace engine::backend
