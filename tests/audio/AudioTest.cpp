// Scenarios for sounds: every play is recorded with its source, frame and pitch for dumps,
// sources that cannot play say so, and the listener volume reaches what is heard.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/serialization/StateDump.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {
const char* kScene = R"({
  "format": "marchline-scene/1", "name": "sound",
  "assets": {"sounds": {"Shot": {"synth": "shot", "volume": 0.8},
                        "Boom": {"synth": "explosion"}}},
  "objects": [{"name": "Sound", "children": [
    {"name": "Shoot", "components": [{"type": "AudioSource", "fields": {"clip": "sound:Shot"}}]},
    {"name": "Explosion", "components": [{"type": "AudioSource",
                                          "fields": {"clip": "sound:Boom", "volume": 0.5}}]}]}]})";

// Runs at 60 frames a second, so 15 frames make 0.25 s.
struct SoundScene : support::WorldTest<60> {
  AudioSource* shoot = nullptr;
  AudioSource* explosion = nullptr;

  void SetUp() override {
    // The scene names its component types as text, so they must be registered before it is loaded.
    RegisterEngineComponents();
    LoadResult r = SceneLoader::LoadText(world, kScene, "/tmp/sound.json");
    // A failed load ends SetUp here, before the lookups below dereference objects that do not
    // exist.
    ASSERT_TRUE(r.ok()) << r.error;
    shoot = world.Find("/Sound/Shoot")->GetComponent<AudioSource>();
    explosion = world.Find("/Sound/Explosion")->GetComponent<AudioSource>();
  }
  const std::vector<AudioLog::Entry>& played() { return world.System<AudioLog>().entries(); }
};
}  // namespace

TEST_F(SoundScene, EveryPlayIsRecordedWithSourceFramePitchAndHeardVolume) {
  Frames(1);
  shoot->pitch = 1.2f;
  shoot->Play();
  Frames(2);
  explosion->Play();
  // Changing the pitch after the first play must not alter its entry, which still reads 1.2 below.
  shoot->pitch = 0.9f;
  shoot->Play();

  ASSERT_EQ(played().size(), 3u);
  const AudioLog::Entry& first = played()[0];
  EXPECT_EQ(first.source, "/Sound/Shoot");
  EXPECT_EQ(first.clip, "Shot");
  EXPECT_EQ(first.frame, 1u);
  EXPECT_FLOAT_EQ(first.pitch, 1.2f);
  EXPECT_FLOAT_EQ(first.volume, 0.8f) << "source 1 x clip 0.8";
  EXPECT_EQ(played()[1].source, "/Sound/Explosion");
  EXPECT_FLOAT_EQ(played()[1].volume, 0.5f);
  // One frame before the first play and two after it.
  EXPECT_EQ(played()[2].frame, 3u);
  EXPECT_FLOAT_EQ(played()[2].pitch, 0.9f);

  nlohmann::json sounds = StateDump::Make(world)["sounds"];
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[1]["source"], "/Sound/Explosion");
  EXPECT_EQ(sounds[2]["frame"], 3);
  // The pitch is a float, and 1.2f widened to double is not exactly 1.2.
  EXPECT_NEAR(sounds[0]["pitch"].get<double>(), 1.2, 1e-6);
}

TEST_F(SoundScene, TheMutedListenerStillRecordsThePlayButNothingIsHeard) {
  AudioListener::SetVolume(0);
  shoot->Play();
  // Held to 1, so the explosion is heard at its own 0.5 and not at 3.5.
  AudioListener::SetVolume(7);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1) << "kept within 0..1";
  explosion->Play();
  ASSERT_EQ(played().size(), 2u);
  EXPECT_FLOAT_EQ(played()[0].volume, 0);
  EXPECT_FLOAT_EQ(played()[1].volume, 0.5f);
}

TEST_F(SoundScene, ASourceThatIsOffOrHasNoClipPlaysNothingAndSaysWhy) {
  // Created before the plays, so that their messages are caught.
  Log::Capture capture;
  // Each source has one reason to stay silent: this one is off but has a clip, the other is on but
  // has lost its clip.
  shoot->SetEnabled(false);
  shoot->Play();
  explosion->clip.reset();
  explosion->Play();
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(capture.Count("Shoot"), 1);
  EXPECT_EQ(capture.Count("without a clip"), 1);
}

TEST_F(SoundScene, AClipPlaysForItsLengthOverPitchInRealTimeEvenWhilePaused) {
  // Stops game time only; frames still move real time on, which is what a clip's length is
  // measured in.
  Time::SetTimeScale(0);
  shoot->pitch = 0.5f;  // a 0.15 s shot lasts 0.3 s at half speed
  shoot->Play();
  Frames(15);
  EXPECT_TRUE(shoot->isPlaying()) << "0.25 s in";
  Frames(4);
  EXPECT_FALSE(shoot->isPlaying()) << "0.32 s in";
  shoot->loop = true;
  shoot->Play();
  // A full second, over three times the 0.3 s length, so only looping can keep it playing.
  Frames(60);
  EXPECT_TRUE(shoot->isPlaying());
  shoot->Stop();
  EXPECT_FALSE(shoot->isPlaying());
}

TEST(AudioClip, SynthNamesAreTheOnesScenesUse) {
  for (const char* name : {"shot", "explosion", "upgrade", "flag", "chest", "chestGold", "click"}) {
    auto kind = AudioClip::ParseSynth(name);
    ASSERT_TRUE(kind.has_value()) << name;
    // The name must survive the trip to a kind and back.
    EXPECT_EQ(AudioClip::SynthName(*kind), name);
  }
  EXPECT_FALSE(AudioClip::ParseSynth("Shot").has_value()) << "names are exact";
}
