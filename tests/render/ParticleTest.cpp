// Scenarios for particle effects: playing, stopping, and templates that clean up after
// themselves.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {
struct Effects : support::WorldTest<60> {
  // The fields are set on the template after its system has been added. That is early enough
  // because the template itself does not play; a copy starts with these values as soon as it is
  // instantiated.
  GameObject& Template(const char* name, float duration, bool looping, bool destroyOnStop) {
    GameObject& t = world.CreateTemplate(name);
    auto& ps = t.AddComponent<ParticleSystem>();
    ps.duration = duration;
    ps.looping = looping;
    ps.destroyOnStop = destroyOnStop;
    return t;
  }
};
}  // namespace

TEST_F(Effects, ATemplateAskingToBeDestroyedGoesAfterItsDuration) {
  GameObject& explosion = Template("Explosion", 1.0f, false, true);
  // A Ref turns false once its object is destroyed, so it can be tested after the point where a
  // plain reference would dangle.
  Ref<GameObject> copy = &world.Instantiate(explosion);
  Ref<ParticleSystem> ps = copy->GetComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying()) << "plays as soon as it is switched on";

  // The two waits end at 0.95 s and 1.05 s, a few frames on either side of the 1 s duration, so
  // frame rounding cannot flip the result.
  Seconds(0.95f);
  EXPECT_TRUE(copy);
  EXPECT_TRUE(ps->isPlaying());
  Seconds(0.1f);
  EXPECT_FALSE(copy) << "destroyed once its second was over";
  EXPECT_TRUE(explosion.alive()) << "the template itself stays";
  EXPECT_FALSE(explosion.GetComponent<ParticleSystem>()->isPlaying());
}

TEST_F(Effects, KeptEffectsAndLoopingEffectsStay) {
  Ref<GameObject> kept = &world.Instantiate(Template("Puff", 0.5f, false, false));
  // This one also asks to be destroyed on stop, but a loop does not stop by itself, so the request
  // has no effect here.
  Ref<GameObject> loop = &world.Instantiate(Template("Marker", 0.5f, true, true));
  Seconds(2.1f);
  ASSERT_TRUE(kept);
  ASSERT_TRUE(loop);
  EXPECT_FALSE(kept->GetComponent<ParticleSystem>()->isPlaying()) << "finished, stopped, kept";
  EXPECT_TRUE(loop->GetComponent<ParticleSystem>()->isPlaying()) << "a loop never finishes";
  EXPECT_NEAR(loop->GetComponent<ParticleSystem>()->time(), 0.1f, 0.02f)
      << "2.1 s into a 0.5 s loop is 0.1 s into a cycle";
}

TEST_F(Effects, StoppingADestroyOnStopEffectRemovesItAtTheFrameEnd) {
  Ref<GameObject> marker = &world.Instantiate(Template("Marker", 5.0f, true, true));
  marker->GetComponent<ParticleSystem>()->Stop();
  EXPECT_TRUE(marker) << "destruction is deferred to the end of the frame";
  Frames(1);
  EXPECT_FALSE(marker);
}

TEST_F(Effects, SwitchingOffIsNotAnEndAndThePauseHoldsTheClock) {
  Ref<GameObject> fx = &world.Instantiate(Template("Smoke", 1.0f, false, true));
  fx->SetActive(false);
  // Twice the duration passes while the effect is off, so a clock that kept running would have
  // ended and destroyed it.
  Seconds(2.0f);
  ASSERT_TRUE(fx) << "switched off: cleared but not destroyed";
  EXPECT_FALSE(fx->GetComponent<ParticleSystem>()->isPlaying());

  fx->SetActive(true);
  EXPECT_TRUE(fx->GetComponent<ParticleSystem>()->isPlaying()) << "plays again when switched on";
  Time::SetTimeScale(0);
  Seconds(2.0f);
  EXPECT_TRUE(fx) << "no scaled time passes while paused";
  // Scaled time has to run again before the last wait, or the effect would never reach its end.
  Time::SetTimeScale(1);
  Seconds(1.05f);
  EXPECT_FALSE(fx);
}

TEST_F(Effects, PlayWithChildrenStartsTheSystemsBelow) {
  GameObject& root = world.CreateGameObject("Burst");
  root.SetActive(false);  // so the flags below are set before the systems wake
  auto& parent = root.AddComponent<ParticleSystem>();
  parent.playOnAwake = false;
  GameObject& child = world.CreateGameObject("Sparks", &root.transform());
  auto& sparks = child.AddComponent<ParticleSystem>();
  sparks.playOnAwake = false;
  root.SetActive(true);
  EXPECT_FALSE(parent.isPlaying());
  // Play(false) starts only the system it is called on, while the default argument also starts
  // those below it. The count of 2 shows that a call on a system already playing is counted too.
  parent.Play(false);
  EXPECT_FALSE(sparks.isPlaying());
  parent.Play();
  EXPECT_TRUE(sparks.isPlaying());
  EXPECT_EQ(parent.playCount(), 2);
  parent.Stop();
  EXPECT_FALSE(sparks.isPlaying());
}

TEST_F(Effects, AnEffectPrefabFromAFileCleansItselfUpAfterItsDuration) {
  // Comes before the load, which has to turn the type name "ParticleSystem" in the text into a
  // component.
  RegisterEngineComponents();
  const char* prefab = R"({"format": "marchline-prefab/1", "object": {
    "name": "Explosion", "components": [{"type": "ParticleSystem",
      "fields": {"duration": 0.5, "looping": false, "destroyOnStop": true}}]}})";
  LoadResult r = SceneLoader::LoadText(world, prefab, "/tmp/Explosion.json");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_NE(r.root, nullptr);
  Ref<GameObject> a = &world.Instantiate(*r.root, Vector3(1, 0, 0), Quaternion::identity());
  Seconds(0.25f);
  // Started 0.25 s after a, to show that the copies keep separate clocks. After the next wait a is
  // at 0.55 s and gone, while b is at 0.3 s of its 0.5 s; the last wait takes b to 0.55 s.
  Ref<GameObject> b = &world.Instantiate(*r.root, Vector3(2, 0, 0), Quaternion::identity());
  Seconds(0.3f);
  EXPECT_FALSE(a) << "0.55 s after it started";
  EXPECT_TRUE(b) << "0.3 s after it started";
  Seconds(0.25f);
  EXPECT_FALSE(b);
}
