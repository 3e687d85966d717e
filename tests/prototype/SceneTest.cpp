// The mode's own scene, loaded from assets/ and run headless.
#include <fstream>
#include <sstream>

#include "game/GameRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/ui/Text.h"
#include "tests/prototype/LineWorld.h"

namespace prototypetest {
namespace {

const std::string kScene = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/lineprototype.json";

// Works on the scene file as it ships instead of objects built in code, at 60 frames a second.
// Tests load it into the world, run frames, and then look objects up by path; the game state is
// reached through GameController::main.
class LineScene : public support::WorldTest<60> {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    // The drag test steers by fixed screen points, so gold has to land in the same places on every
    // run.
    engine::Random::InitState(0);  // where gold lands and units walk
  }
  void TearDown() override { engine::Layers::Reset(); }

  static std::string SceneText() {
    std::ifstream in(kScene);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  template <class T>
  T& On(const char* path) {
    engine::GameObject* go = world.Find(path);
    EXPECT_NE(go, nullptr) << path;
    T* c = go ? go->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
};

TEST_F(LineScene, ValidatesClean) {
  engine::LoadResult r = engine::SceneLoader::Validate(kScene);
  ASSERT_TRUE(r.ok()) << r.error;
  // The streamed front() is evaluated only when the expectation fails, so it is never called on an
  // empty list.
  EXPECT_TRUE(r.emptyReferences.empty()) << r.emptyReferences.front();
  EXPECT_TRUE(r.setupFaults.empty()) << r.setupFaults.front();
}

TEST_F(LineScene, ValidateReportsANonPositivePowerToWin) {
  std::string text = SceneText();
  const std::string from = "\"powerToWin\": 30";
  // replace() at npos would throw, so a changed value in the scene file has to stop the test here.
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "\"powerToWin\": -2");

  engine::LoadResult r = engine::SceneLoader::ValidateText(text, kScene);

  // A setup fault does not make the load fail: ok() stays true and the fault is listed separately,
  // with the object's path, the field and its value.
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.setupFaults.size(), 1u);
  EXPECT_NE(r.setupFaults[0].find("/Bases/Base1: Legacy::BaseController.powerToWin is -2"),
            std::string::npos)
      << r.setupFaults[0];
}

TEST_F(LineScene, BasesProduceInChainOrderAndTheLineMovesWithStrength) {
  // Capturing starts before the load, so messages logged while loading are checked below as well.
  engine::Log::Capture log;
  engine::LoadResult r = engine::SceneLoader::LoadFile(world, kScene);
  ASSERT_TRUE(r.ok()) << r.error;
  Seconds(10);

  auto& barracks = On<ProductionBuilding>("/Bases/Base0/Barracks");
  auto& den = On<ProductionBuilding>("/Bases/Base1/Den");
  auto& keep = On<ProductionBuilding>("/Bases/Base2/Keep");
  EXPECT_GT(barracks.unitCounter, 0);
  EXPECT_GT(den.unitCounter, 0);
  EXPECT_EQ(keep.unitCounter, 0);  // two steps ahead of the last conquered base

  auto& base0 = On<BaseController>("/Bases/Base0");
  EXPECT_FLOAT_EQ(base0.enemyPower, 30);
  // Two buildings, each adding cap times strength: 4 + 3 = 7 against the 30 needed, which is
  // enough to move the line but leaves the state at attack.
  EXPECT_FLOAT_EQ(base0.friendlyPower, 2 * 2 + 1 * 3);
  engine::GameObject* line = world.Find("/Line");
  ASSERT_NE(line, nullptr);
  EXPECT_GT(line->transform().position().z, 16);
  EXPECT_EQ(GameController::main->state, State::attack);
  for (const std::string& logged : log.lines())  // the decoy logs bare layer numbers
    EXPECT_EQ(logged.find_first_not_of("0123456789"), std::string::npos) << logged;
  EXPECT_EQ(On<Legacy::PlayerController>("/Hero").goldAmount, 0);
}

TEST_F(LineScene, HeroCapturesTheEnemyBaseAndMovesOn) {
  ASSERT_TRUE(engine::SceneLoader::LoadFile(world, kScene).ok());
  Frames(1);
  auto& hero = On<Legacy::PlayerController>("/Hero");
  engine::GameObject* line = world.Find("/Line");
  ASSERT_NE(line, nullptr);
  hero.ButtonStartAttack();
  for (const char* path : {"/Bases/Base1/Den", "/Bases/Base1/Nest"}) {
    auto& b = On<ProductionBuilding>(path);
    // A hit for exactly the remaining health captures, since 0 already counts as none. Both
    // buildings must fall before the base does.
    b.BulletHit(b.hp);
  }
  Frames(1);

  EXPECT_FALSE(On<BaseController>("/Bases/Base1").enemy);
  EXPECT_EQ(GameController::main->currentLevel, 1);
  // The conquest switches the line object off, so it was looked up beforehand.
  EXPECT_FALSE(line->activeSelf());
  EXPECT_NEAR(hero.transform().position().z, 52, 0.5f);
}

TEST_F(LineScene, HeroDraggedToADiggerPicksUpGold) {
  ASSERT_TRUE(engine::SceneLoader::LoadFile(world, kScene).ok());
  Frames(10);
  world.input().PointerDown({540, 300});
  // Lets the press be seen in a frame of its own before the pointer moves. The drag is then 60
  // left and 80 up, held for about 3.2 s.
  Frames(1);
  world.input().PointerMove({480, 380});  // up and left, towards the western digger
  Frames(190);
  world.input().PointerUp();
  Frames(200);

  auto& hero = On<Legacy::PlayerController>("/Hero");
  EXPECT_LT(hero.transform().position().x, -8);
  EXPECT_GE(hero.goldAmount, 1);
  // The amount picked up may vary above 1, so the label is compared with the hero's own count and
  // not with a fixed number.
  EXPECT_EQ(On<engine::Text>("/UI/GoldText").text, std::to_string(hero.goldAmount));
}

}  // namespace
}  // namespace prototypetest
