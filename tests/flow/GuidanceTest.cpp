// What guides and warns a player without changing the game: the first-run drag hint that
// shows until the first drag and never again, and pads of hostile zones drawn out of use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "flow/DragHint.h"
#include "flow/HostilePadLook.h"
#include "flow/Level.h"
#include "movement/Handle.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/WorldTest.h"

namespace {
using engine::GameObject;
using engine::PlayerPrefs;

/// Frames of 1/60 s.
struct HintWorld : support::SteppedWorld<60> {
  GameObject& knob = world.CreateGameObject("Knob");
  GameObject& hint = world.CreateGameObject("Hint");
  // Members are initialised in the order they are declared, so hint exists before it becomes the
  // hand's parent.
  GameObject& hand = world.CreateGameObject("Hand", &hint.transform());
  HintWorld() {
    knob.AddComponent<Handle>();
    auto& h = hint.AddComponent<DragHint>();
    h.hand = &hand.transform();
    h.content = &hand;
  }
};

class Hint : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's settings; a
    // leftover folder of the same name is removed first.
    dir_ = std::filesystem::temp_directory_path() / ("hint-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
  }
  void TearDown() override {
    PlayerPrefs::Reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(Hint, TheHandSweepsUntilTheFirstDragWhichIsStoredSoItNeverShowsAgain) {
  {
    // The first world ends with this block, so the stored settings are what links it to the
    // second.
    HintWorld w;
    w.Frames(20);
    EXPECT_TRUE(w.hint.activeSelf());
    EXPECT_NE(w.hand.transform().localPosition().x, 0) << "the hand moves";
    // This move is sqrt(100 + 25), about 11.2 units, from the start and still counts as a touch;
    // the 30 units below count as a drag.
    w.knob.transform().SetLocalPosition({10, 5, 0});
    w.Frames(2);
    EXPECT_TRUE(w.hint.activeSelf()) << "a touch is not yet a drag";
    w.knob.transform().SetLocalPosition({30, 0, 0});
    w.Frames(1);
    EXPECT_FALSE(w.hint.activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(DragHint::kShownKey), 1);
  }
  // Saved to disk, dropped from memory and read back, so the key the second world finds has been
  // through the file.
  PlayerPrefs::Save();
  PlayerPrefs::Reset();
  ASSERT_TRUE(PlayerPrefs::Open(dir_.string()));
  HintWorld next;  // the next run, from the stored settings
  next.Frames(1);
  EXPECT_FALSE(next.hint.activeSelf());
}

TEST(PadLook, APadOfAHostileZoneTurnsGreyWithoutItsLabelAndBackWhenTheZoneIsWon) {
  engine::World world;
  auto& zone = world.CreateGameObject("Zone");
  auto& level = zone.AddComponent<Level>();
  auto& pad = world.CreateGameObject("Pad", &zone.transform());
  auto& plate =
      world.CreateGameObject("Plate", &pad.transform()).AddComponent<engine::MeshRenderer>();
  const engine::Shader& standard = engine::Shader::Declare("Standard");
  auto gold = std::make_shared<engine::Material>(standard, "PadGold");
  auto grey = std::make_shared<engine::Material>(standard, "PadInactive");
  // Gold goes on before the look component is added, which has to remember it in order to give it
  // back when the zone is won.
  plate.SetSharedMaterial(gold);
  auto& label = world.CreateGameObject("Name", &pad.transform());
  auto& look = pad.AddComponent<HostilePadLook>();
  look.plates = {&plate};
  look.inactiveMaterial = grey;
  look.labels = {&label};
  level.Init(false, 1);
  world.Tick(0.02f);
  EXPECT_EQ(plate.sharedMaterials().front(), grey);
  EXPECT_FALSE(label.activeSelf());
  // The event is raised by hand in place of a won zone; true means friendly, just as the false
  // passed to Init() meant hostile.
  level.changeState.Invoke(true);
  EXPECT_EQ(plate.sharedMaterials().front(), gold);
  EXPECT_TRUE(label.activeSelf());
}

}  // namespace
