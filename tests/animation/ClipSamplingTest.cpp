// Scenarios for clips: keys read from assets.json records and sampled between them, rotations
// by slerp, looping and clamped clips, an Animator cross-fading between states, a float
// parameter blending two clips, and parts the game reads that clips must leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Assets.h"
#include "platform/render/MeshRenderer.h"
#include "support/WorldTest.h"

using namespace engine;
using nlohmann::json;

namespace {

// A record that fails to parse is reported but does not stop the test, and null is returned, so a
// caller that dereferences the clip asserts on it first.
AnimationClipPtr Clip(const char* name, const char* text) {
  std::string error;
  auto clip = AnimationClip::FromRecord(name, json::parse(text), error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// Brings the 0..360 yaw into -180..180, so a leg a hair below zero reads -0.01 and not 359.99, and
// comparisons near 0 hold.
float YawOf(const Transform& t) {
  float y = t.localRotation().eulerAngles().y;
  return y > 180 ? y - 360 : y;
}

// A body with a drawn leg, an empty muzzle point and a sensor with a collider, whose idle
// blends standing into striding by "velocity" (0..4).
struct LeggedBody {
  GameObject* body = nullptr;
  Transform* leg = nullptr;
  Animator* anim = nullptr;
};

// Both clips have one key per curve and so hold a constant pose: yaw 0 and x 0 standing, yaw 80
// and x 2 striding. The leg's pose therefore tells the blend weight directly, whatever the clip
// time. The clips go into the shared Assets::Game(), so a second call registers the same names
// again.
LeggedBody MakeLegged(World& world) {
  Assets::Game().AddClip("TestStand", Clip("TestStand", R"({"length": 1, "loop": true,
    "curves": [{"path": "Leg", "property": "rotation", "keys": [[0, [0, 0, 0]]]},
               {"path": "Leg", "property": "position", "keys": [[0, [0, 0, 0]]]}]})"));
  Assets::Game().AddClip("TestStride", Clip("TestStride", R"({"length": 1, "loop": true,
    "curves": [{"path": "Leg", "property": "rotation", "keys": [[0, [0, 80, 0]]]},
               {"path": "Leg", "property": "position", "keys": [[0, [2, 0, 0]]]}]})"));
  LeggedBody b;
  b.body = &world.CreateGameObject("Body");
  GameObject& legObj = world.CreateGameObject("Leg", &b.body->transform());
  // The renderer is what makes the leg a part that clips may move. The muzzle has no component and
  // the sensor has a collider, and both are refused.
  legObj.AddComponent<MeshRenderer>();
  b.leg = &legObj.transform();
  world.CreateGameObject("Muzzle", &b.body->transform());
  world.CreateGameObject("Sensor", &b.body->transform()).AddComponent<SphereCollider>();
  b.anim = &b.body->AddComponent<Animator>();
  auto c = std::make_shared<AnimatorController>();
  c->name = "Legs";
  c->states = {"idle", "Stride", "Bare"};
  c->defaultState = "idle";
  // Half a second is 30 frames at this fixture's 60 a second, the figure behind the frame counts
  // in the fade test.
  c->fade = 0.5f;
  // The values are state, clip, speed, blend parameter, blend clip, and the parameter values where
  // the blend starts and ends. Bare has no entry, which makes it a state without motion.
  c->motions = {{"idle", "TestStand", 1, "velocity", "TestStride", 0, 4},
                {"Stride", "TestStride", 1, "", "", 0, 1}};
  b.anim->SetRuntimeAnimatorController(c);
  return b;
}

struct Legged : support::WorldTest<60> {
  // Members are initialised in the order declared, so parts must stay above the three pointers
  // copied from it. The world belongs to the base and already exists.
  LeggedBody parts = MakeLegged(world);
  GameObject* body = parts.body;
  Transform* leg = parts.leg;
  Animator* anim = parts.anim;
};
}  // namespace

TEST(AnimationClip, SamplesKeysAndInterpolatesBetweenThem) {
  auto clip = Clip("Bob", R"({"length": 2, "curves": [
    {"path": "A", "property": "position", "keys": [[0.5, [0, 1, 0]], [1.5, [2, 3, 4]]]},
    {"path": "A", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
    {"path": "A", "property": "color", "keys": [[0, [1, 0, 0]], [1, [0, 0, 1, 0]]]},
    {"path": "A", "property": "float", "name": "_Glow", "keys": [[0, [2]]]}]})");
  ASSERT_TRUE(clip);
  const auto& pos = clip->curves[0];
  struct Case {
    float t;
    CurveValue want;
  };
  // The keys lie at 0.5 and 1.5. Times outside them hold the nearest key, and t=1 is halfway,
  // giving (1, 2, 2).
  for (const Case& c : {Case{0, {0, 1, 0}}, Case{0.5f, {0, 1, 0}}, Case{1, {1, 2, 2}},
                        Case{1.5f, {2, 3, 4}}, Case{9, {2, 3, 4}}}) {
    CurveValue v = pos.Evaluate(c.t);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.want[i], 1e-5f) << "t=" << c.t;
  }
  // Rotation keys are written as Euler degrees but evaluate to the four numbers of a quaternion.
  // The length check below catches a blend that was not brought back to unit length.
  CurveValue half = clip->curves[1].Evaluate(0.5f);
  Quaternion q{half[0], half[1], half[2], half[3]};
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0, 0.05f) << "slerp halfway";
  EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1, 1e-5f);
  // A quarter of the way, red has fallen from 1 to 0.75. Alpha does the same, which is only
  // possible if the first key's missing alpha was read as 1.
  CurveValue col = clip->curves[2].Evaluate(0.25f);
  EXPECT_NEAR(col[0], 0.75f, 1e-5f);
  EXPECT_NEAR(col[3], 0.75f, 1e-5f) << "three numbers read alpha 1";
  EXPECT_EQ(clip->curves[3].name, "_Glow");
  EXPECT_EQ(clip->curves[2].name, "_Color") << "a colour curve defaults to the main colour";
}

TEST(AnimationClip, LoopingWrapsTimeAndClampedHoldsTheLastPose) {
  AnimationClip clip;
  clip.length = 0.8f;
  clip.loop = true;
  // 1.0 s into a looping 0.8 s clip is 0.2 s into its second round. A negative time gives 0 and is
  // not wrapped back from the end.
  EXPECT_NEAR(clip.WrapTime(1.0f), 0.2f, 1e-5f);
  EXPECT_NEAR(clip.WrapTime(0.4f), 0.4f, 1e-5f);
  EXPECT_EQ(clip.WrapTime(-1), 0);
  clip.loop = false;
  EXPECT_NEAR(clip.WrapTime(5.0f), 0.8f, 1e-5f);
}

TEST(AnimationClip, BadRecordsNameTheField) {
  struct Case {
    const char* record;
    const char* message;
  };
  // Each record breaks one rule: a length of 0, an empty path, an unknown property, key times that
  // go backwards, a scale of two numbers, and a loop flag that is not a boolean.
  const Case cases[] = {
      {R"({"length": 0, "curves": []})", "length"},
      {R"({"curves": [{"path": "", "property": "position", "keys": [[0, [0,0,0]]]}]})", "path"},
      {R"({"curves": [{"path": "A", "property": "spin", "keys": [[0, [0]]]}]})", "spin"},
      {R"({"curves": [{"path": "A", "property": "position", "keys": [[1, [0,0,0]], [0, [0,0,0]]]}]})",
       "rise"},
      {R"({"curves": [{"path": "A", "property": "scale", "keys": [[0, [1, 1]]]}]})", "keys[0]"},
      {R"({"loop": 1, "curves": []})", "loop"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimationClip::FromRecord("Bad", json::parse(c.record), error)) << c.record;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(AnimatorController, AStateNamesItsClipSpeedAndBlend) {
  std::string error;
  auto c = AnimatorController::FromRecord("Soldier", json::parse(R"({
    "states": ["idle", "Shoot"], "default": "idle", "fade": 0.2,
    "motions": {"idle": {"clip": "animation:Idle", "blend": {"parameter": "velocity",
                          "clip": "animation:Run", "from": 0.5, "to": 3}},
                "Shoot": {"clip": "animation:Recoil", "speed": 2}},
    "overlays": {"Hit": {"trigger": "hit", "clip": "animation:Flinch"}}})"),
                                          error);
  ASSERT_TRUE(c) << error;
  EXPECT_FLOAT_EQ(c->fade, 0.2f);
  const auto* idle = c->FindMotion("idle");
  ASSERT_TRUE(idle);
  // The "animation:" prefix is required in the record but dropped from the stored name. A clip
  // written without it is among the refused records below.
  EXPECT_EQ(idle->clip, "Idle");
  EXPECT_EQ(idle->blendClip, "Run");
  EXPECT_EQ(idle->blendParameter, "velocity");
  EXPECT_FLOAT_EQ(idle->blendTo, 3);
  EXPECT_FLOAT_EQ(c->FindMotion("Shoot")->speed, 2);
  EXPECT_EQ(c->FindMotion("Death"), nullptr);
  // Overlays are looked up by their trigger, "hit", not by their name, "Hit". This one gives no
  // fade, so 0.05 is the default.
  ASSERT_TRUE(c->FindOverlay("hit"));
  EXPECT_EQ(c->FindOverlay("hit")->name, "Hit");
  EXPECT_EQ(c->FindOverlay("hit")->clip, "Flinch");
  EXPECT_FLOAT_EQ(c->FindOverlay("hit")->fade, 0.05f);

  // Refused in turn: a motion for an unlisted state, a clip without prefix, a blend ending at 0
  // with no start given, an overlay without trigger, an overlay clip without prefix, and a
  // negative fade.
  for (const char* bad : {R"({"states": ["a"], "motions": {"b": {"clip": "animation:X"}}})",
                          R"({"states": ["a"], "motions": {"a": {"clip": "X"}}})",
                          R"({"motions": {"a": {"clip": "animation:X",
                                "blend": {"parameter": "v", "clip": "animation:Y", "to": 0}}}})",
                          R"({"overlays": {"Hit": {"clip": "animation:X"}}})",
                          R"({"overlays": {"Hit": {"trigger": "hit", "clip": "X"}}})",
                          R"({"overlays": {"Hit": {"trigger": "hit", "clip": "animation:X",
                                "fade": -1}}})"}) {
    EXPECT_FALSE(AnimatorController::FromRecord("Bad", json::parse(bad), error)) << bad;
  }
}

TEST_F(Legged, AParameterBlendsTwoClipsAndPlayingAStateCrossFades) {
  Frames(1);
  EXPECT_NEAR(YawOf(*leg), 0, 0.01f);
  anim->SetFloat("velocity", 2);  // halfway between 0 and 4
  Frames(1);
  // A weight of 0.5 gives half of yaw 80 and half of x 2.
  EXPECT_NEAR(YawOf(*leg), 40, 0.05f);
  EXPECT_NEAR(leg->localPosition().x, 1, 1e-4f);
  anim->SetFloat("velocity", 9);
  Frames(1);
  EXPECT_NEAR(YawOf(*leg), 80, 0.05f) << "the weight stops at the blend's end";

  // The parameter returns to 0 first so that idle is pure standing. The fade then runs from yaw 0
  // to 80, and its midpoint of 40 comes from the fade alone.
  anim->SetFloat("velocity", 0);
  anim->Play("Stride");
  EXPECT_EQ(anim->fadingState(), "idle");
  Frames(15);  // a quarter second of a half-second fade
  EXPECT_NEAR(anim->fadeWeight(), 0.5f, 1e-3f);
  EXPECT_NEAR(YawOf(*leg), 40, 0.1f);
  Frames(15);
  EXPECT_EQ(anim->fadeWeight(), 1);
  EXPECT_EQ(anim->fadingState(), "");
  EXPECT_NEAR(YawOf(*leg), 80, 0.05f);

  anim->Play("Bare");  // no motion: the leg fades back to where it stood
  Frames(30);
  EXPECT_NEAR(YawOf(*leg), 0, 0.05f);
  EXPECT_NEAR(leg->localPosition().x, 0, 1e-4f);
}

TEST_F(Legged, AStateOfTheSameNamePlaysTheClipsOfTheControllerNowHeld) {
  Frames(1);
  EXPECT_NEAR(YawOf(*leg), 0, 0.01f);
  // A copy is changed, so the controller in use keeps its own motions and can be assigned back
  // later.
  auto striding = std::make_shared<AnimatorController>(*anim->runtimeAnimatorController);
  striding->motions = {{"idle", "TestStride", 1, "", "", 0, 1}};
  struct Case {
    const char* how;
    std::function<void()> swap;
    float yaw;
  };
  auto standing = anim->runtimeAnimatorController;
  // The state is called idle before and after each swap, so a pose looked up by state name alone
  // would go stale. Plain assignment to the field must work as well as the setter, and one frame
  // must show the full new pose, with no fade.
  const Case cases[] = {
      {"swapped", [&] { anim->SetRuntimeAnimatorController(striding); }, 80},
      {"assigned back", [&] { anim->runtimeAnimatorController = standing; }, 0},
      {"assigned again", [&] { anim->runtimeAnimatorController = striding; }, 80},
  };
  for (const Case& c : cases) {
    c.swap();
    Frames(1);
    EXPECT_EQ(anim->currentState(), "idle") << c.how;
    EXPECT_NEAR(YawOf(*leg), c.yaw, 0.05f) << c.how;
  }
}

TEST_F(Legged, PartsTheGameReadsAreNeverMoved) {
  Assets::Game().AddClip("TestGrab", Clip("TestGrab", R"({"length": 1, "curves": [
    {"path": "Muzzle", "property": "position", "keys": [[0, [5, 5, 5]]]},
    {"path": "Sensor", "property": "scale", "keys": [[0, [3, 3, 3]]]},
    {"path": "Nowhere", "property": "position", "keys": [[0, [5, 5, 5]]]}]})"));
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Grab";
  c->motions = {{"Grab", "TestGrab", 1, "", "", 0, 1}};
  anim->SetRuntimeAnimatorController(c);
  Log::Capture capture;
  Frames(3);
  EXPECT_EQ(body->transform().Find("Muzzle")->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(body->transform().Find("Sensor")->localScale(), Vector3(1, 1, 1));
  // Muzzle, Sensor and the missing Nowhere give one message each. Three frames have run, so
  // telling it on each frame would count 9.
  EXPECT_EQ(capture.Count("is not animated"), 3) << "each refused part is told once";
  EXPECT_FALSE(AnimatedParts::IsDrawingOnly(body->transform()))
      << "a part holding the muzzle is not a drawing part either";
  EXPECT_TRUE(AnimatedParts::IsDrawingOnly(*leg));
}

TEST_F(Legged, TwoWorldsPlayingTheSameInputsPoseAlike) {
  World other;
  LeggedBody twin = MakeLegged(other);
  Animator* anim2 = twin.anim;
  Transform* leg2 = twin.leg;
  for (int f = 0; f < 90; ++f) {
    // The value climbs from 0 to 29/7, about 4.14, and drops back every 30 frames, so it also
    // passes the blend's end at 4.
    float v = float(f % 30) / 7.0f;
    anim->SetFloat("velocity", v);
    anim2->SetFloat("velocity", v);
    // Starting Stride at frame 40 puts the 30-frame fade inside the run, with frames before and
    // after it.
    if (f == 40) {
      anim->Play("Stride");
      anim2->Play("Stride");
    }
    Frames(1);
    other.Tick(kDt);
    Quaternion a = leg->localRotation(), b = leg2->localRotation();
    // The comparison is exact on purpose: both worlds take the same steps from the same inputs,
    // and a tolerance would hide a slow drift.
    ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << "frame " << f;
  }
  // Two animators exist, but this world's system holds just its own.
  EXPECT_EQ(world.System<AnimationSystem>().size(), 1u);
}

TEST_F(Legged, AnOverlayFlinchesOverTheRunningStateAndBlendsBack) {
  Assets::Game().AddClip("TestFlinch", Clip("TestFlinch", R"({"length": 0.5, "loop": false,
    "curves": [{"path": "Leg", "property": "position", "keys": [[0, [0, 3, 0]]]}]})"));
  auto& c = *anim->runtimeAnimatorController;
  // The trigger kick belongs both to an overlay and to a transition, which sets up the check of
  // precedence at the end.
  c.overlays = {{"Hit", "hit", "TestFlinch", 0.1f}, {"Kick", "kick", "TestFlinch", 0.1f}};
  c.transitions = {{"Any", "Stride", "kick"}};
  // Halfway through the blend the state itself gives x 1 and yaw 40, the values the overlay covers
  // and later uncovers.
  anim->SetFloat("velocity", 2);
  Frames(1);
  anim->SetTrigger("hit");
  Frames(1);  // taken at this update; the flinch starts from nothing
  EXPECT_EQ(anim->currentOverlay(), "Hit");
  EXPECT_EQ(anim->currentState(), "idle") << "the state is not left";
  EXPECT_TRUE(anim->triggers().empty());
  Frames(3);  // 0.05 s into a 0.1 s fade in
  EXPECT_NEAR(leg->localPosition().y, 1.5f, 0.01f);
  // At 0.15 s the fade in is over. The flinch keys only the leg's position, so x comes from its
  // key while yaw still comes from idle.
  Frames(6);
  EXPECT_NEAR(leg->localPosition().y, 3, 1e-4f);
  EXPECT_NEAR(leg->localPosition().x, 0, 1e-4f) << "its parts wholly the flinch's";
  EXPECT_NEAR(YawOf(*leg), 40, 0.05f) << "what it does not touch follows the state";
  // The 0.1 s fade out fills the end of the 0.5 s clip, so at 0.45 s the weight is 0.5: y is half
  // of 3, and x halfway between 0 and 1.
  Frames(18);  // 0.45 s: halfway through the fade out
  EXPECT_NEAR(leg->localPosition().y, 1.5f, 0.01f);
  EXPECT_NEAR(leg->localPosition().x, 0.5f, 0.01f);
  // 31 frames after the overlay began, about 0.52 s, its clip is over.
  Frames(4);
  EXPECT_EQ(anim->currentOverlay(), "");
  EXPECT_NEAR(leg->localPosition().y, 0, 1e-4f);
  EXPECT_NEAR(leg->localPosition().x, 1, 1e-4f) << "back to the state's own pose";

  anim->SetTrigger("kick");
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Stride") << "a transition on the trigger comes first";
  EXPECT_EQ(anim->currentOverlay(), "");
}
