// Clips on interface elements: a chest-like element whose lid turns about its hinge and lifts
// by its anchored position, whose glow and label fade by their colour, sampled between keys,
// looping or held at the end; parts are found by path below the animated element, and a
// button (the game reads where it is pressed) or a missing part is left alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// The ASSERT leaves only this helper, so after a bad record the constructor carries on without
// that clip.
void AddClip(const char* name, const char* text) {
  std::string error;
  auto clip = AnimationClip::FromRecord(name, nlohmann::json::parse(text), error);
  ASSERT_TRUE(clip) << error;
  Assets::Game().AddClip(name, clip);
}

/// The z turn in degrees, -180..180.
float TurnOf(const Transform& t) {
  float z = t.localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

struct InterfaceClip : support::WorldTest<60> {
  InterfaceClip() {
    // The lid rises by 10 and returns within one second, so a quarter of the way it stands at 5.
    AddClip("TestChestBob", R"({"length": 1, "loop": true, "curves": [
      {"path": "Lid", "property": "anchoredPosition", "keys": [[0, [10, 0]], [0.5, [10, 10]],
                                                                [1, [10, 0]]]}]})");
    // The lid's lift has its last key at 0.5 s and holds 30 while the turn goes on to 1 s. The
    // last two curves name a button and a part that does not exist, both to be refused.
    AddClip("TestChestOpen", R"({"length": 1, "curves": [
      {"path": "Lid", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, -90]]]},
      {"path": "Lid", "property": "anchoredPosition", "keys": [[0, [10, 0]], [0.5, [10, 30]]]},
      {"path": "Lid/Top", "property": "scale", "keys": [[0, [1, 1, 1]], [1, [1, 0.5, 1]]]},
      {"path": "Glow", "property": "color", "keys": [[0, [1, 1, 0, 0]], [1, [1, 1, 0, 1]]]},
      {"path": "Label", "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 1, 1, 0]]]},
      {"path": "Slot", "property": "scale", "keys": [[0, [0.5, 0.5, 1]]]},
      {"path": "Go", "property": "anchoredPosition", "keys": [[0, [500, 500]]]},
      {"path": "Nope", "property": "scale", "keys": [[0, [2, 2, 2]]]}]})");
    GameObject& ui = world.CreateGameObject("UI");
    ui.AddComponent<Canvas>();
    ui.AddComponent<RectTransform>();
    chest = &Element("Chest", ui);
    GameObject& lidObj = Element("Lid", *chest);
    lid = lidObj.GetComponent<RectTransform>();
    // The pivot is the lower right corner, the hinge about which the lid turns.
    lid->pivot = {1, 0};
    lid->anchoredPosition = {10, 0};
    lidObj.AddComponent<Image>();
    Element("Top", lidObj).AddComponent<Image>();
    glow = &Element("Glow", *chest).AddComponent<Image>();
    // Set before the animator first binds, this colour is what the glow must return to when a
    // state has no clip.
    glow->color = {1, 1, 0, 0};
    label = &Element("Label", *chest).AddComponent<Text>();
    go = Element("Go", *chest).GetComponent<RectTransform>();
    go->gameObject().AddComponent<Button>();
    Element("Slot", *chest);
    anim = &chest->AddComponent<Animator>();
    auto c = std::make_shared<AnimatorController>();
    // Shut is listed but gets no motion below, so playing it puts the parts back at rest.
    c->states = {"Close", "Open", "Shut"};
    c->defaultState = "Close";
    // Without a fade, a state's pose is fully there after one frame, and sampled values need no
    // allowance for blending.
    c->fade = 0;
    c->motions = {{"Close", "TestChestBob", 1, "", "", 0, 1},
                  {"Open", "TestChestOpen", 1, "", "", 0, 1}};
    anim->SetRuntimeAnimatorController(c);
  }

  GameObject& Element(const char* name, GameObject& parent) {
    GameObject& e = world.CreateGameObject(name, &parent.transform());
    // The 200 by 50 size is what the hinge check computes with.
    e.AddComponent<RectTransform>().sizeDelta = {200, 50};
    return e;
  }
  // The result of Find is dereferenced at once, so the path must name an existing element below
  // the chest.
  Transform& Part(const char* path) { return *chest->transform().Find(path); }

  GameObject* chest = nullptr;
  RectTransform* lid = nullptr;
  RectTransform* go = nullptr;
  Image* glow = nullptr;
  Text* label = nullptr;
  Animator* anim = nullptr;
};
}  // namespace

TEST_F(InterfaceClip, KeysTurnLiftScaleAndFadeElementsAndAClampedClipHoldsItsEnd) {
  anim->Play("Open");
  Frames(30);  // half a second in
  // Halfway through the one-second keys, the turn is half of -90, the top's scale lies between 1
  // and 0.5, and both alphas are at 0.5.
  EXPECT_NEAR(TurnOf(Part("Lid")), -45, 0.1f);
  EXPECT_NEAR(lid->anchoredPosition.y, 30, 1e-3f);
  EXPECT_NEAR(lid->anchoredPosition.x, 10, 1e-3f);
  EXPECT_NEAR(Part("Lid/Top").localScale().y, 0.75f, 1e-3f) << "a part found by its path";
  EXPECT_NEAR(glow->color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(label->color.a, 0.5f, 1e-3f) << "a text fades like an image";
  EXPECT_FLOAT_EQ(Part("Slot").localScale().x, 0.5f) << "an empty rectangle holds a prize";

  // 90 frames make 1.5 s, past the one-second length. A looping clip would show the halfway pose
  // again.
  Frames(60);  // past the end of the clamped clip
  EXPECT_NEAR(TurnOf(Part("Lid")), -90, 0.1f);
  EXPECT_NEAR(lid->anchoredPosition.y, 30, 1e-3f);
  EXPECT_FLOAT_EQ(glow->color.a, 1);
  EXPECT_FLOAT_EQ(label->color.a, 0);
  // The lid is drawn turned about its hinge: its lower right corner stays where it was.
  Rect laid = lid->CanvasRect();
  TurnedRect drawn = TurnedRect::Of(laid, lid->Turn());
  EXPECT_NEAR(drawn.degrees, -90, 0.1f);
  // Seen from the hinge, the unturned centre lies at (-100, 25). A turn by -90 degrees maps (x, y)
  // to (y, -x), which gives (25, 100).
  Vector2 hinge = laid.min() + Vector2{laid.width, 0};
  EXPECT_NEAR(drawn.centre.x, hinge.x + 25, 0.01f) << "50 tall, now lying to the hinge's right";
  EXPECT_NEAR(drawn.centre.y, hinge.y + 100, 0.01f) << "200 wide, now standing above it";
}

TEST_F(InterfaceClip, ALoopRepeatsAndAStateWithoutClipPutsElementsBackAtRest) {
  Frames(15);
  EXPECT_NEAR(lid->anchoredPosition.y, 5, 1e-3f);
  // 75 frames are 1.25 s, which wraps to 0.25 s.
  Frames(60);
  EXPECT_NEAR(lid->anchoredPosition.y, 5, 1e-3f) << "one second later, the same pose";
  anim->Play("Open");
  // Open runs to its end so that the turn, lift and colours are all far from rest before Shut is
  // played.
  Frames(90);
  anim->Play("Shut");
  Frames(1);
  // The rest pose is the one set in the constructor, although the bobbing clip had moved the lid
  // before Open began. It is restored exactly, hence the comparison without tolerance.
  EXPECT_EQ(lid->anchoredPosition, Vector2(10, 0));
  EXPECT_NEAR(TurnOf(Part("Lid")), 0, 1e-3f);
  EXPECT_EQ(glow->color, Color(1, 1, 0, 0)) << "the colour it had when first bound";
  EXPECT_TRUE(lid->Turn().IsIdentity());
}

TEST_F(InterfaceClip, AButtonAndAMissingPartAreLeftAloneAndToldOnce) {
  Log::Capture capture;
  anim->Play("Open");
  Frames(10);
  EXPECT_EQ(go->anchoredPosition, Vector2(0, 0)) << "presses land where the game put it";
  // The button and the missing Nope account for the two messages over ten frames. The empty Slot
  // adds none, since a bare rectangle may be animated.
  EXPECT_EQ(capture.Count("is not animated"), 2);
  // The button is what rules Go out. The lid, which holds only images, counts as drawing.
  EXPECT_FALSE(AnimatedParts::IsDrawingOnly(go->transform()));
  EXPECT_TRUE(AnimatedParts::IsDrawingOnly(Part("Lid")));
}
