// The skin screen (grids, arrows, rewarded unlocks, debug keys, the turning preview) and the
// copies of the hero's look on other models.
#include "cosmetics/HatButtons.h"
#include "cosmetics/MatBut.h"
#include "cosmetics/MatButtons.h"
#include "cosmetics/PlayerMaterialCloner.h"
#include "cosmetics/SkinBut.h"
#include "cosmetics/SkinCloner.h"
#include "cosmetics/SkinRotate.h"
#include "cosmetics/SkinWorld.h"
#include "flow/MenuUI.h"
#include "flow/SkinUI.h"
#include "movement/JoyStick.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "services/RewardController.h"

namespace cosmeticstest {
namespace {

using Ids = std::vector<int>;
const engine::Color kBack{0.2f, 0.2f, 0.2f, 1};
const engine::Color kActive{1, 0.8f, 0, 1};

// Puts the skin screen's grids around the SkinWorld model. Tests store their unlocks first, then
// call Build(), which reads them, then build a grid and switch it on. BuildMatGrid() takes its
// materials from skin, so it can't run before Build().
class SkinScreen : public SkinWorld {
 protected:
  void TearDown() override {
    // The time scale and the reward controller are static and outlive a test's world. Opening the
    // skin screen sets the scale to 0, and a later test could start paused without this line.
    engine::Time::SetTimeScale(1);
    Utility::RewardController::Reset();
    SkinWorld::TearDown();
  }
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    return world.CreateGameObject(name, &parent.transform());
  }
  /// The hat grid: one button per hat with a two-slot preview, built switched off.
  HatButtons& BuildHatGrid() {
    auto& go = world.CreateGameObject("HatGrid");
    // The object stays off while its fields and buttons are filled in, so the grid component wakes
    // with them set when a test calls SetActive(true).
    go.SetActive(false);
    hatGrid = &go.AddComponent<HatButtons>();
    hatGrid->blockedMaterial = blocked;
    hatGrid->unlockRandom = &world.CreateGameObject("UnlockHat");
    hatGrid->backColor = kBack;
    hatGrid->activeColor = kActive;
    for (int i = 0; i < kHats; ++i) {
      auto& b = Child(go, "Hat" + std::to_string(i));
      auto& but = b.AddComponent<SkinBut>();
      but.Init(i);
      but.image = &b.AddComponent<engine::Image>();
      auto& r = Child(b, "Preview").AddComponent<engine::MeshRenderer>();
      // Two slots, so that a test can tell whether a locked button has both of them covered. The
      // button's own list keeps the original look to compare the renderer with.
      but.materials = {Mat("Hat" + std::to_string(i)), Mat("Band")};
      r.SetSharedMaterials(but.materials);
      but.render = &r;
      hatGrid->buttons.push_back(&but);
    }
    return *hatGrid;
  }
  MatButtons& BuildMatGrid() {
    auto& go = world.CreateGameObject("MatGrid");
    go.SetActive(false);
    matGrid = &go.AddComponent<MatButtons>();
    matGrid->blockedMaterial = blocked;
    matGrid->unlockRandom = &world.CreateGameObject("UnlockMat");
    matGrid->backColor = kBack;
    matGrid->activeColor = kActive;
    for (int i = 0; i < 4; ++i) {
      auto& b = Child(go, "Mat" + std::to_string(i));
      auto& but = b.AddComponent<MatBut>();
      but.image = &b.AddComponent<engine::Image>();
      but.renderer = &Child(b, "Swatch").AddComponent<engine::MeshRenderer>();
      but.Init(i, skin->Mats[static_cast<size_t>(i)]);
      matGrid->buttons.push_back(&but);
    }
    return *matGrid;
  }
  /// Button names of the hat grid in sibling order.
  std::vector<std::string> HatOrder() const {
    std::vector<std::string> names;
    auto& t = hatGrid->transform();
    for (int i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i).gameObject().name());
    return names;
  }
  // Looks a hat up by id. This holds after the grid has sorted itself, since sorting moves the
  // siblings and leaves the order of the buttons list alone.
  SkinBut& hatBut(int i) { return *hatGrid->buttons[static_cast<size_t>(i)]; }

  engine::MaterialPtr blocked = Mat("Blocked");
  HatButtons* hatGrid = nullptr;
  MatButtons* matGrid = nullptr;
};

TEST_F(SkinScreen, HatGridPutsUnlockedFirstAndBlocksTheRest) {
  engine::PlayerPrefs::SetInt("HatId4", 1);
  engine::PlayerPrefs::SetInt("HatId", 4);
  Build();
  BuildHatGrid().gameObject().SetActive(true);
  Frames(1);
  // Unlocked hats 0 and 4 lead, then the locked ones follow by id. Gold hats 2 and 5 get no group
  // of their own here, unlike in the catalogue's lists.
  EXPECT_EQ(HatOrder(), (std::vector<std::string>{"Hat0", "Hat4", "Hat1", "Hat2", "Hat3", "Hat5"}));
  EXPECT_TRUE(hatBut(4).IsActive());
  EXPECT_FALSE(hatBut(1).IsActive());
  EXPECT_EQ(hatBut(1).render->sharedMaterials(), (std::vector{blocked, blocked}));
  EXPECT_EQ(hatBut(4).render->sharedMaterials(), hatBut(4).materials);
  EXPECT_EQ(hatBut(4).image->color, kActive);
  EXPECT_EQ(hatBut(0).image->color, kBack);
  EXPECT_TRUE(hatGrid->unlockRandom->activeSelf());
}

TEST_F(SkinScreen, PressOnALockedButtonDoesNothingAndOnAnUnlockedOnePutsItOn) {
  engine::PlayerPrefs::SetInt("HatId3", 1);
  Build();
  BuildHatGrid().gameObject().SetActive(true);
  Frames(1);
  hatBut(2).Click();
  EXPECT_EQ(SkinChanger::HatId(), 0);
  EXPECT_EQ(hatBut(0).image->color, kActive);
  hatBut(3).Click();
  EXPECT_EQ(SkinChanger::HatId(), 3);
  EXPECT_EQ(HatsShown(), Ids{3});
  EXPECT_EQ(hatBut(3).image->color, kActive);
  EXPECT_EQ(hatBut(0).image->color, kBack);
}

TEST_F(SkinScreen, SwitchedOffGridIgnoresPresses) {
  engine::PlayerPrefs::SetInt("HatId3", 1);
  Build();
  BuildHatGrid().gameObject().SetActive(true);
  Frames(1);
  // Hat 3 is unlocked and would go on if the grid were on, so a worn id of 0 afterwards comes from
  // the switched-off grid and not from a lock.
  hatGrid->gameObject().SetActive(false);
  hatBut(3).Click();
  EXPECT_EQ(SkinChanger::HatId(), 0);
}

TEST_F(SkinScreen, RewardedHatUnlockWearsAndRefreshesTheGrid) {
  Build();
  BuildHatGrid().gameObject().SetActive(true);
  Frames(1);
  // No ads manager here: the request waits, and the earned reward is handed over by hand.
  hatGrid->UnlockHatByRewarded();
  // The request leaves its placement name with the controller; GetReward() then takes the place of
  // the finished video and runs the unlock that was waiting.
  EXPECT_EQ(Utility::RewardController::AwardPlacement(), "random_hat");
  Utility::RewardController::GetReward();
  const int won = SkinChanger::HatId();
  ASSERT_NE(won, 0);
  EXPECT_TRUE(hatBut(won).IsActive());
  // The unlocked hats are now hat 0 and the won one, which puts the new hat second whatever its
  // id.
  EXPECT_EQ(HatOrder()[1], "Hat" + std::to_string(won));
  EXPECT_EQ(hatBut(won).image->color, kActive);
}

TEST_F(SkinScreen, KeyXUnlocksHatsUntilNoneIsLeftAndHidesTheOffer) {
  Build();
  BuildHatGrid().gameObject().SetActive(true);
  Frames(1);
  // Hat 0 is unlocked from the start, so 6 - 1 = 5 presses empty the locked lists. The frame after
  // a press lets the grid see the key.
  for (int i = 0; i < kHats - 1; ++i) {
    world.input().KeyDown(engine::KeyCode::X);
    Frames(1);
  }
  EXPECT_EQ(SkinChanger::IdHatUnlock().size(), static_cast<size_t>(kHats));
  EXPECT_FALSE(hatGrid->unlockRandom->activeSelf());
  for (int i = 0; i < kHats; ++i) EXPECT_TRUE(hatBut(i).IsActive()) << i;
}

TEST_F(SkinScreen, KeyZUnlocksAMaterialWithoutAVideo) {
  Build();
  BuildMatGrid().gameObject().SetActive(true);
  Frames(1);
  world.input().KeyDown(engine::KeyCode::Z);
  Frames(1);
  const int won = SkinChanger::BodyId();
  ASSERT_NE(won, 0);
  auto& but = *matGrid->buttons[static_cast<size_t>(won)];
  EXPECT_TRUE(but.IsActive());
  EXPECT_EQ(but.renderer->sharedMaterial(), skin->Mats[static_cast<size_t>(won)]);
  // Picks a button that is still locked: with won = 3 the index is 1 + 0 = 1, with won = 1 it is 1
  // + 1 = 2.
  EXPECT_EQ(matGrid->buttons[1 + (won == 1)]->renderer->sharedMaterial(), blocked);
}

TEST_F(SkinScreen, ArrowsWrapAtBothEnds) {
  // Materials 0, 1 and 3 are unlocked, so the arrows walk a list of three. Worn material 3 sits at
  // position 2: a step right wraps to position 0, and a step left from there wraps back to
  // position 2, material 3. Locked material 2 is not in the list.
  engine::PlayerPrefs::SetInt("BodyId1", 1);
  engine::PlayerPrefs::SetInt("BodyId3", 1);
  engine::PlayerPrefs::SetInt("BodyId", 3);
  Build();
  auto& screen = world.CreateGameObject("Screen").AddComponent<SkinUI>();
  screen.selectButton = &world.CreateGameObject("Select");
  screen.blockButton = &world.CreateGameObject("Blocked");
  Frames(1);
  screen.MoveBodyUI(false);  // past the last unlocked one: the first
  EXPECT_EQ(SkinChanger::BodyId(), 0);
  screen.MoveBodyUI(true);  // before the first: the last
  EXPECT_EQ(SkinChanger::BodyId(), 3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BodyId"), 3);
  screen.MoveHatUI(true);  // only hat 0 is unlocked: stays on it
  EXPECT_EQ(SkinChanger::HatId(), 0);
  EXPECT_TRUE(screen.selectButton->activeSelf());
  EXPECT_FALSE(screen.blockButton->activeSelf());
}

TEST(SkinScreenStep, WrapsBothWays) {
  struct Case {
    int position, count;
    bool left;
    int want;
  };
  // Position -1 is no place in the list. Going right from it gives the first entry, as -1 + 1 = 0
  // does. Going left must give the last one, 2, while plain wrapping would yield (-1 - 1 + 3) % 3
  // = 1, so Step() has to treat that case apart.
  for (Case c : {Case{2, 3, false, 0}, Case{0, 3, true, 2}, Case{1, 3, true, 0},
                 Case{-1, 3, false, 0}, Case{-1, 3, true, 2}, Case{0, 1, false, 0}})
    EXPECT_EQ(SkinUI::Step(c.position, c.count, c.left), c.want)
        << c.position << "/" << c.count << (c.left ? " left" : " right");
}

TEST_F(SkinScreen, OpeningPausesAndClosingResumesWithTheInGameInterface) {
  Build();
  auto& ui = world.CreateGameObject("UI");
  auto& menu = ui.AddComponent<MenuUI>();
  menu.inGameWindow = &Child(ui, "InGame");
  auto& screen = world.CreateGameObject("Screen").AddComponent<SkinUI>();
  screen.skinZone = &world.CreateGameObject("Stage");
  screen.skinUI = &world.CreateGameObject("Interface");
  Frames(1);
  screen.ShowUI();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_FALSE(JoyStick::Enabled);
  EXPECT_FALSE(menu.inGameWindow->activeSelf());
  EXPECT_TRUE(screen.skinZone->activeSelf());
  screen.Back();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(JoyStick::Enabled);
  EXPECT_TRUE(menu.inGameWindow->activeSelf());
  EXPECT_FALSE(screen.skinUI->activeSelf());
}

TEST_F(SkinScreen, DraggingThePreviewTurnsItWhilePaused) {
  auto& model = world.CreateGameObject("Preview");
  auto& rotate = model.AddComponent<SkinRotate>();
  rotate.multiple = 10;
  // At time scale 0 the scaled frame time is zero, so the turn has to come from the unscaled 0.02
  // s frame.
  engine::Time::SetTimeScale(0);
  Frames(1);
  world.input().PointerDown({600, 900});
  Frames(1);
  rotate.OnPointerDown();  // the press landed on the model's collider
  world.input().PointerMove({500, 900});
  Frames(1);
  // (600 - 500) px x 0.02 s x 10 = 20 degrees about the vertical axis.
  EXPECT_NEAR(model.transform().eulerAngles().y, 20, 0.01f);
  // The release also moves the pointer, to x = 400. The angle is read after that frame, so the
  // test leaves open whether the last 100 px still turn the model and checks that it rests from
  // then on.
  world.input().PointerUp({400, 900});
  Frames(1);
  EXPECT_FALSE(rotate._active);
  const float after = model.transform().eulerAngles().y;
  Frames(3);
  EXPECT_EQ(model.transform().eulerAngles().y, after) << "released: no more turning";
}

TEST_F(SkinScreen, SecondModelCatchesUpWhenEnabledAndIgnoresChangesWhileOff) {
  engine::PlayerPrefs::SetInt("HatId3", 1);
  Build();
  Frames(1);
  auto& copy = world.CreateGameObject("Copy");
  auto& hats = Child(copy, "Hats");
  for (int i = 0; i < kHats; ++i) Child(hats, "Hat" + std::to_string(i));
  // Off before the component is added: hats and body must be set before the cloner is enabled, and
  // the two changes below have to happen while it isn't listening.
  copy.SetActive(false);
  auto& cloner = copy.AddComponent<SkinCloner>();
  cloner.hats = &hats.transform();
  cloner.body = &Child(copy, "Body").AddComponent<engine::SkinnedMeshRenderer>();
  SkinChanger::ChangeHatId(3);
  SkinChanger::ChangeMaterialId(1);
  copy.SetActive(true);
  auto shown = [&] {
    Ids on;
    for (int i = 0; i < kHats; ++i)
      if (hats.transform().GetChild(i).gameObject().activeSelf()) on.push_back(i);
    return on;
  };
  EXPECT_EQ(shown(), Ids{3});
  EXPECT_EQ(cloner.body->sharedMaterial()->name(), "Blue");
  SkinChanger::ChangeHatId(0);
  EXPECT_EQ(shown(), Ids{0}) << "follows while enabled";
  cloner.SetEnabled(false);
  SkinChanger::ChangeHatId(3);
  EXPECT_EQ(shown(), Ids{0}) << "not subscribed while disabled";
}

TEST_F(SkinScreen, MaterialClonerDressesEverySlot) {
  Build();
  Frames(1);
  auto& go = world.CreateGameObject("Banner");
  auto& r = go.AddComponent<engine::MeshRenderer>();
  // Three different materials, so the later check shows that the slot count is kept and no slot is
  // skipped.
  r.SetSharedMaterials({Mat("A"), Mat("B"), Mat("C")});
  auto& cloner = go.AddComponent<PlayerMaterialCloner>();
  cloner.renders = {&r};
  // The component went onto an active object while renders was still empty. Switching it off and
  // on runs the enabling code again, now with the renderer in the list.
  cloner.SetEnabled(false);
  cloner.SetEnabled(true);  // enabling catches up
  EXPECT_EQ(r.sharedMaterials(), (std::vector{skin->Mats[0], skin->Mats[0], skin->Mats[0]}));
  SkinChanger::ChangeMaterialId(2);
  EXPECT_EQ(r.sharedMaterials(), (std::vector{skin->Mats[2], skin->Mats[2], skin->Mats[2]}));
}

}  // namespace
}  // namespace cosmeticstest
