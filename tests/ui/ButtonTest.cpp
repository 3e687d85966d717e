// Scenarios for buttons: listeners from the scene run first, then listeners from code in the
// order they were added; a button that cannot be pressed calls nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/Reflection.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/ui/Button.h"

using namespace engine;

namespace uitest {
/// Writes every call it gets into a shared log.
class Menu : public Behaviour {
 public:
  // The methods below write through this pointer without a null check, so it has to be set before
  // a button is pressed. SetUp points it at the log of the current test.
  static inline std::vector<std::string>* log = nullptr;
  void RestartUI() { log->push_back("RestartUI"); }
  // The argument becomes part of the entry, so the log shows that the value from the scene
  // arrived, and not just that the call did.
  void UpgradeHp(bool paid) { log->push_back(paid ? "UpgradeHp(true)" : "UpgradeHp(false)"); }
  static void Reflect(Reflection<Menu>& r) {
    r.Method("RestartUI", &Menu::RestartUI);
    r.Method("UpgradeHp", &Menu::UpgradeHp);
  }
};
}  // namespace uitest

namespace {
// Continue has two listeners in a fixed order, so one press adds "UpgradeHp(true)" and then
// "RestartUI". The tests below count on exactly these two entries. The type is written with its
// namespace, "uitest::Menu".
const char* kScene = R"({
  "format": "marchline-scene/1", "name": "ui",
  "objects": [
    {"name": "UI", "children": [
      {"name": "Menu", "components": [{"type": "uitest::Menu"}]},
      {"name": "Continue", "components": [{"type": "Button", "fields": {
        "onClick": [{"target": "/UI/Menu", "method": "UpgradeHp", "arg": true},
                    {"target": "/UI/Menu", "method": "RestartUI"}]}}]}
    ]}
  ]})";

struct ButtonScene : ::testing::Test {
  World world;
  std::vector<std::string> log;
  Button* button = nullptr;

  void SetUp() override {
    // Both registrations come before the load, because the scene names its component types as
    // text.
    RegisterEngineComponents();
    RegisterReflected<uitest::Menu>();
    uitest::Menu::log = &log;
    LoadResult r = SceneLoader::LoadText(world, kScene, "/tmp/ui-buttons.json");
    ASSERT_TRUE(r.ok()) << r.error;
    // The result of Find is used at once, so this path must match the names in the scene text.
    button = world.Find("/UI/Continue")->GetComponent<Button>();
  }
};
}  // namespace

TEST_F(ButtonScene, SceneListenersRunFirstThenCodeListenersInOrder) {
  // This Menu serves only as the owner of the code listeners. It is not the Menu that the scene's
  // listeners call.
  auto& owner = world.CreateGameObject("Popup").AddComponent<uitest::Menu>();
  button->onClick.AddListener(&owner, "first", [&] { log.push_back("code 1"); });
  button->onClick.AddListener(&owner, "second", [&] { log.push_back("code 2"); });

  // Pressing through the base type shows that code knowing only Clickable still reaches the
  // Button's own listeners.
  Clickable& clickable = *button;
  EXPECT_TRUE(clickable.Press());
  EXPECT_EQ(log, (std::vector<std::string>{"UpgradeHp(true)", "RestartUI", "code 1", "code 2"}));
  EXPECT_EQ(button->pressCount(), 1);
}

TEST_F(ButtonScene, ACodeListenerWhoseOwnerIsGoneIsSkipped) {
  auto& gone = world.CreateGameObject("Gone").AddComponent<uitest::Menu>();
  auto& kept = world.CreateGameObject("Kept").AddComponent<uitest::Menu>();
  // The callback uses the fixture's log and not its owner, so a wrongly made call would show up as
  // a "gone" entry.
  button->onClick.AddListener(&gone, "gone", [&] { log.push_back("gone"); });
  button->onClick.AddListener(&kept, "kept", [&] { log.push_back("kept"); });
  world.Destroy(gone.gameObject());
  // A frame passes between Destroy and the press, so the listener is tested after the world has
  // had a tick to deal with the removal.
  world.Tick(1.0f / 60);
  button->Press();
  // Code listeners run after those of the scene, so the last entry belongs to the surviving one.
  EXPECT_EQ(log.back(), "kept");
  EXPECT_EQ(std::count(log.begin(), log.end(), "gone"), 0);
}

TEST_F(ButtonScene, AButtonThatCannotBePressedCallsNothing) {
  struct Case {
    const char* name;
    bool interactable, enabled, active;
  };
  // Each row turns off one condition and leaves the other two on, so each is shown to block a
  // press by itself.
  const Case cases[] = {
      {"not interactable", false, true, true},
      {"switched off", true, false, true},
      {"object inactive", true, true, false},
  };
  for (const Case& c : cases) {
    // All three settings are written on each pass, so nothing carries over from the row before.
    button->interactable = c.interactable;
    button->SetEnabled(c.enabled);
    button->gameObject().SetActive(c.active);
    EXPECT_FALSE(button->Press()) << c.name;
    EXPECT_TRUE(log.empty()) << c.name;
  }
  button->interactable = true;
  button->SetEnabled(true);
  button->gameObject().SetActive(true);
  EXPECT_TRUE(button->Press());
  // Two entries are those of this single press. The three refused presses were dropped, not saved
  // up for later.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ButtonScene, ACopiedButtonCallsTheListenersOfTheScene) {
  // Only the copy is pressed. Exactly two entries show that it kept the scene's listeners and
  // their argument, without calling them twice.
  GameObject& copy = world.Instantiate(button->gameObject());
  copy.GetComponent<Button>()->Press();
  EXPECT_EQ(log, (std::vector<std::string>{"UpgradeHp(true)", "RestartUI"}));
}
