// Sound in the window: every logged play becomes a voice at its pitch and volume; the game's
// sounds are synthesised; with no device the log is drained and nothing plays.
#include <cmath>
#include <numeric>

#include "platform/audio/AudioSource.h"
#include "platform/backend/AudioMixer.h"
#include "platform/backend/ClipSynth.h"
#include "window/DrawWorld.h"

namespace window_test {
namespace {

using namespace engine;
using engine::backend::AudioMixer;
using engine::backend::SynthesiseClip;

constexpr SynthKind kKinds[] = {SynthKind::Shot, SynthKind::Explosion, SynthKind::Upgrade,
                                SynthKind::Flag, SynthKind::Chest,     SynthKind::ChestGold,
                                SynthKind::Click};

/// Output frames until the mixer falls silent (at most `limit`), and the peak level.
std::pair<int, float> PlayOut(AudioMixer& mixer, int limit = 200000) {
  // Each frame takes two floats, so 256 frames need 512.
  std::vector<float> block(2 * 256);
  int frames = 0;
  float peak = 0;
  while (mixer.voiceCount() > 0 && frames < limit) {
    // The block is cleared before each mix so that the peak is measured on this block's sound
    // alone, not on what the last pass left behind.
    std::fill(block.begin(), block.end(), 0.0f);
    mixer.Mix(block.data(), 256);
    for (float s : block) peak = std::max(peak, std::abs(s));
    // Time is counted in whole blocks, so a voice that ends partway through one is rounded up to
    // the next multiple of 256. Callers comparing durations allow for that with a tolerance of 256
    // frames.
    frames += 256;
  }
  return {frames, peak};
}

TEST(ClipSynth, EverySoundIsAudibleLastsItsLengthAndEndsSilent) {
  for (SynthKind kind : kKinds) {
    SCOPED_TRACE(std::string(AudioClip::SynthName(kind)));
    auto samples = SynthesiseClip(kind, AudioMixer::kSampleRate);
    float length = AudioClip(kind).length();
    EXPECT_NEAR(samples.size(), length * AudioMixer::kSampleRate, 1.0);
    // The product of the samples with themselves is the sum of their squares; starting from 0.0
    // keeps the sum in double precision. Divided by the sample count it gives the mean power
    // checked below.
    double energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0);
    EXPECT_GT(energy / samples.size(), 1e-4) << "not silence";
    EXPECT_LT(std::abs(samples.back()), 0.01f) << "no click at the end";
    for (float s : samples) ASSERT_LE(std::abs(s), 1.0f);
  }
}

// The three plays run one after another on the same mixer, which works because PlayOut returns
// once the voices are gone. The first play, at pitch 1 and volume 1, is the yardstick for the
// other two.
TEST(AudioMixer, PitchChangesHowLongAVoiceLastsAndVolumeHowLoud) {
  AudioMixer mixer;
  mixer.Play(SynthKind::Explosion, 1, 1);
  auto [normal, loud] = PlayOut(mixer);
  mixer.Play(SynthKind::Explosion, 2, 0.5f);
  auto [fast, quiet] = PlayOut(mixer);
  mixer.Play(SynthKind::Explosion, -1, 1);
  auto [backwards, peakBack] = PlayOut(mixer);
  EXPECT_NEAR(fast, normal / 2, 256);
  // At double pitch the voice may step over the very sample that held the peak, so the level is
  // compared within five percent. The reversed play below keeps the normal speed and is held to a
  // much tighter bound.
  EXPECT_NEAR(quiet, loud / 2, loud * 0.05f);
  EXPECT_NEAR(backwards, normal, 256) << "a negative pitch plays the clip from its end";
  EXPECT_NEAR(peakBack, loud, 1e-6f);
  mixer.Play(SynthKind::Shot, 0, 1);
  EXPECT_EQ(mixer.voiceCount(), 0u) << "pitch 0 never moves";
}

// Both voices start on the same frame, so their peaks coincide and the sum is twice one voice. At
// volume 0.3, with samples no larger than 1, the pair reaches at most 0.6 and stays below full
// scale.
TEST(AudioMixer, VoicesAddUp) {
  AudioMixer one, two;
  one.Play(SynthKind::Upgrade, 1, 0.3f);
  two.Play(SynthKind::Upgrade, 1, 0.3f);
  two.Play(SynthKind::Upgrade, 1, 0.3f);
  EXPECT_NEAR(PlayOut(two).second, 2 * PlayOut(one).second, 1e-5f);
}

class MixerWorld : public DrawWorld {};

TEST_F(MixerWorld, WithoutADeviceTheLogIsDrainedSilently) {
  auto& go = world.CreateGameObject("Sound");
  auto& source = go.AddComponent<AudioSource>();
  source.clip = std::make_shared<AudioClip>(SynthKind::Shot, 1.0f, "Shoot");
  AudioMixer mixer;  // never opened: no device
  source.Play();
  Frames(1);
  mixer.Update(world);
  EXPECT_FALSE(mixer.hasDevice());
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

}  // namespace
}  // namespace window_test
