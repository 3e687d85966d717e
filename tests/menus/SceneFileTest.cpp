// The screens of this area as scene data: every field and persistent method loads from a
// scene file, and the loaded screens work together (skin screen, win popup, settings).
#include <gtest/gtest.h>

#include "cosmetics/SkinChanger.h"
#include "flow/MenuUI.h"
#include "flow/SkinUI.h"
#include "flow/WinPopup.h"
#include "game/GameRegistry.h"
#include "movement/JoyStick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/ObjectPath.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "services/RewardController.h"
#include "support/WorldTest.h"

namespace menutest {
namespace {

class ScreensScene : public support::WorldTest<50> {
 protected:
  void SetUp() override {
    // Both registrations come before the load, which creates the components named in the scene
    // file.
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    Fresh();
    auto r =
        engine::SceneLoader::LoadFile(world, MARCHLINE_TEST_DATA "/menus/fixtures/screens.json");
    ASSERT_TRUE(r.ok()) << r.error;
  }
  // The same reset runs before and after each test, so neither an earlier test nor one that
  // stopped half-way leaves its state behind.
  void TearDown() override { Fresh(); }
  // Resets what lives outside the world and would outlast it. The time scale is among it because
  // an open skin screen sets it to 0, and a test that fails before closing the screen would leave
  // it there.
  static void Fresh() {
    engine::PlayerPrefs::Reset();
    SkinChanger::ResetCatalogue();
    Utility::RewardController::Reset();
    engine::Time::SetTimeScale(1);
  }
  engine::GameObject& At(const char* path) {
    // Inactive objects too (Find skips them).
    engine::GameObject* go = engine::ObjectPath::Resolve(path, nullptr, world.roots(), nullptr);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
};

TEST_F(ScreensScene, SkinScreenOpensDressesTheCopyAndCloses) {
  Frames(3);
  EXPECT_FALSE(At("/UI/WinPopup").activeSelf()) << "the popup hides itself at creation";
  auto* screen = At("/UI/Skins").GetComponent<SkinUI>();
  ASSERT_NE(screen, nullptr);
  screen->ShowUI();
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  world.input().KeyDown(engine::KeyCode::X);  // the only locked hat, without a video
  Frames(1);
  // One key press must show in three places: the chosen id, the unlock button that goes away, and
  // the copy, which changes Hat0 for Hat1.
  EXPECT_EQ(SkinChanger::HatId(), 1);
  EXPECT_FALSE(At("/UI/Skins/Grids/HatGrid/Unlock").activeSelf());
  EXPECT_TRUE(At("/Copy/Hats/Hat1").activeSelf());
  EXPECT_FALSE(At("/Copy/Hats/Hat0").activeSelf());
  // Closing has to undo what opening did: time runs again and the joystick works.
  screen->SelectUI();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(JoyStick::Enabled);
}

TEST_F(ScreensScene, WinPopupFromTheSceneSweepsAndPays) {
  Frames(3);
  WinPopup::Show();
  Frames(30);
  auto* popup = At("/UI/WinPopup").GetComponent<WinPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_gemsCount->text, "+15");
  // rfind from position 0 tests only the start of the text. The number after the X follows the
  // moving marker, so it is left open.
  EXPECT_EQ(popup->_rewardedAdButtonText->text.rfind("GET X", 0), 0u);
  EXPECT_FALSE(At("/UI/WinPopup/Continue").activeSelf()) << "continue waits 2 s";
  // The 30 frames before fall short of the two-second wait; with these 75, 105 in all, it is over.
  Frames(75);
  EXPECT_TRUE(At("/UI/WinPopup/Continue").activeSelf());
}

}  // namespace
}  // namespace menutest
