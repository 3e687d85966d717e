// Scenarios for animators: states played by name, triggers that wait for a transition,
// parameters, controller swaps, and the state visible in dumps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/serialization/StateDump.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {
// The two Chest transitions differ on purpose: Open is left from Close alone, while Close can be
// entered from any state. That lets a leftover Open trigger wait while the chest is open. Hero's
// transition has no "from" at all.
const char* kScene = R"({
  "format": "marchline-scene/1", "name": "anim",
  "assets": {"animators": {
    "Chest": {"states": ["Close", "Open"], "default": "Close",
              "transitions": [{"from": "Close", "to": "Open", "trigger": "Open"},
                              {"from": "Any", "to": "Close", "trigger": "Close"}]},
    "Hero": {"states": ["Idle", "Run", "Dance"], "default": "Idle",
             "transitions": [{"to": "Dance", "trigger": "Win"}]}}},
  "objects": [{"name": "Chest", "components": [
    {"type": "Animator", "fields": {"runtimeAnimatorController": "animator:Chest"}}]}]})";

struct ChestScene : support::WorldTest<60> {
  Animator* anim = nullptr;
  void SetUp() override {
    RegisterEngineComponents();
    // The engine components are registered before the load, since the scene names its Animator by
    // type. The ASSERT stops the set-up before Find is dereferenced on a scene that did not load.
    LoadResult r = SceneLoader::LoadText(world, kScene, "/tmp/anim.json");
    ASSERT_TRUE(r.ok()) << r.error;
    anim = world.Find("Chest")->GetComponent<Animator>();
  }
};
}  // namespace

TEST_F(ChestScene, StartsInTheDefaultStateAndATriggerMovesItAtTheNextUpdate) {
  EXPECT_EQ(anim->currentState(), "Close");
  anim->SetTrigger("Open");
  EXPECT_EQ(anim->currentState(), "Close") << "transitions run in the animator's update";
  EXPECT_TRUE(anim->IsTriggerSet("Open"));
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Open");
  EXPECT_FALSE(anim->IsTriggerSet("Open")) << "the transition used the trigger up";

  // From here Open is left waiting on purpose, to be combined with Close below.
  anim->SetTrigger("Open");  // no transition out of Open uses it
  Frames(1);
  EXPECT_TRUE(anim->IsTriggerSet("Open")) << "an unused trigger stays set";
  // Both triggers are now set. Any to Close uses up Close, then Close to Open uses up the waiting
  // Open, so one update passes through two transitions and ends where it began.
  anim->SetTrigger("Close");
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Open")
      << "the waiting Open fires first: Close, then back to Open in the same update";
  // With no Open waiting, the same Close trigger now has nothing to bounce it back, and the chest
  // stays closed.
  anim->ResetTrigger("Open");
  anim->SetTrigger("Close");
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Close");
  EXPECT_TRUE(anim->triggers().empty());
}

TEST_F(ChestScene, PlayEntersAStateByNameAndRefusesOnesTheControllerLacks) {
  anim->Play("Open");
  EXPECT_EQ(anim->currentState(), "Open");
  // The capture must exist before the refused Play so that its message is counted. Play acts at
  // once, so no frame is run in this test.
  Log::Capture capture;
  anim->Play("Explode");
  EXPECT_EQ(anim->currentState(), "Open");
  EXPECT_EQ(capture.Count("Explode"), 1);
}

TEST_F(ChestScene, ParametersAreReadBackAndASwapStartsTheNewControllerFresh) {
  anim->SetInteger("Level", 3);
  anim->SetFloat("Speed", 0.5f);
  anim->SetBool("Grounded", true);
  EXPECT_EQ(anim->GetInteger("Level"), 3);
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.5f);
  EXPECT_TRUE(anim->GetBool("Grounded"));
  // A parameter that was never set reads as 0 rather than failing.
  EXPECT_EQ(anim->GetInteger("Missing"), 0);

  // A trigger is left pending, next to the three parameters, so that the empty lists after the
  // swap prove they were cleared and not merely unused.
  anim->SetTrigger("Open");
  auto hero = std::make_shared<AnimatorController>();
  hero->name = "Hero";
  hero->states = {"Idle", "Dance"};
  hero->defaultState = "Idle";
  // An empty "from" matches the current state whatever it is, so Win leads from Idle to Dance.
  hero->transitions = {{"", "Dance", "Win"}};
  anim->SetRuntimeAnimatorController(hero);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_TRUE(anim->triggers().empty());
  EXPECT_TRUE(anim->parameters().empty());
  anim->SetTrigger("Win");
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Dance");
}

TEST_F(ChestScene, DumpsShowControllerStateTriggersAndParameters) {
  anim->Play("Open");
  // No frame runs after this, so Close is still pending and the state is still Open when the dump
  // is made. A tick would use the trigger up.
  anim->SetTrigger("Close");
  anim->SetInteger("Gold", 1);
  nlohmann::json fields = StateDump::Make(world)["objects"][0]["components"][0]["fields"];
  EXPECT_EQ(fields["runtimeAnimatorController"], "animator:Chest");
  EXPECT_EQ(fields["currentState"], "Open");
  EXPECT_EQ(fields["triggers"], nlohmann::json::array({"Close"}));
  ASSERT_EQ(fields["parameters"].size(), 1u);
  EXPECT_EQ(fields["parameters"][0]["name"], "Gold");
  EXPECT_EQ(fields["parameters"][0]["type"], "Int");
}

TEST_F(ChestScene, ACopyAndASwitchedOnAgainAnimatorStartOver) {
  anim->Play("Open");
  // The original is in Open when copied, so Close on the copy shows that the playing state is not
  // carried over.
  GameObject& copy = world.Instantiate(anim->gameObject());
  EXPECT_EQ(copy.GetComponent<Animator>()->currentState(), "Close");
  anim->gameObject().SetActive(false);
  anim->gameObject().SetActive(true);
  EXPECT_EQ(anim->currentState(), "Close");
  // The restart above left the animator in Close, so Open has to be played again before checking
  // that the flag preserves it.
  anim->keepAnimatorStateOnDisable = true;
  anim->Play("Open");
  anim->gameObject().SetActive(false);
  anim->gameObject().SetActive(true);
  EXPECT_EQ(anim->currentState(), "Open");
}

TEST(AnimatorControllerRecord, BadRecordsNameTheField) {
  struct Case {
    const char* name;
    const char* record;
    const char* expected;
  };
  // Each record breaks one rule, and the expected text is the path of the offending field, with an
  // index inside lists. The search is for a part of the message, so its wording may change while
  // the path may not.
  const Case cases[] = {
      {"default not a state", R"({"states": ["A"], "default": "B"})", "default"},
      {"transition to nowhere",
       R"({"states": ["A"], "transitions": [{"to": "C", "trigger": "t"}]})", "transitions[0].to"},
      {"trigger missing", R"({"transitions": [{"to": "A"}]})", "transitions[0].trigger"},
      {"states not texts", R"({"states": [1]})", "states"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto made = AnimatorController::FromRecord("X", nlohmann::json::parse(c.record), error);
    EXPECT_EQ(made, nullptr) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
}
