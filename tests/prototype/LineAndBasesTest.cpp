// The mode's bases and front line: strength sums, conquest, the line's approach to its goal.
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "prototype/LineController.h"
#include "tests/prototype/LineWorld.h"

namespace prototypetest {
namespace {

using Legacy::LineController;

// Pairs a friendly main base with an enemy base and a line controller that reads them. A test
// calls Line() first, since mainBase is null until then, adds buildings to mainBase to set the
// strength, runs frames, and reads the line's goal, its position and the game state.
class LineAndBases : public LineWorld {
 protected:
  /// A friendly base opposed by an enemy base of `powerToWin`, and a line it drives.
  LineController& Line(float powerToWin, float lineZ = 0) {
    enemyBase = &Base("EnemyBase", 1, true, powerToWin);
    mainBase = &Base("MainBase", 0, false);
    mainBase->enemyBase = enemyBase;
    mainBase->Awake();  // the opposing base was set after creation
    auto& lineObject = world.CreateGameObject("Line");
    // x = 3 and y = 1 put the line off the goal's axis, so the tests can see it drift sideways, or
    // stay put when it must not move.
    lineObject.transform().SetPosition({3, 1, lineZ});
    game->currentLine = &lineObject.transform();
    auto& line = world.CreateGameObject("LineController").AddComponent<LineController>();
    line.line = &lineObject.transform();
    line.mainBase = mainBase;
    return line;
  }

  BaseController* enemyBase = nullptr;
  BaseController* mainBase = nullptr;
};

// With nothing in base.buildings no enemy building holds the base, so one frame is enough. The
// level becomes the base's own number, 2, rather than one more than before.
TEST_F(LineAndBases, EmptyEnemyBaseIsConqueredInItsFirstFrame) {
  auto& wall = world.CreateGameObject("BackWall");
  auto& previous = world.CreateGameObject("PreviousBase");
  auto& base = Base("Base2", 2, true);
  base.backWall = &wall;
  base.previosBase = &previous;

  Frames(1);

  EXPECT_FALSE(base.enemy);
  EXPECT_FALSE(wall.activeSelf());
  EXPECT_FALSE(previous.activeSelf());
  EXPECT_EQ(game->currentLevel, 2);
}

TEST_F(LineAndBases, ConquestMovesTheHeroToTheBaseSpawnPoint) {
  auto& heroObject = world.CreateGameObject("Hero");
  auto& hero = heroObject.AddComponent<Legacy::PlayerController>();
  auto& base = Base("Base1", 1, true);

  Frames(1);

  ASSERT_TRUE(hero.spawnPoint);
  EXPECT_EQ(hero.spawnPoint.get(), base.playerSpawnPoint.get());
  EXPECT_FLOAT_EQ(heroObject.transform().position().z, 50);
}

// One enemy building is enough to hold the base. The strength sum takes unit cap times strength of
// each building on either side: 2 * 3 + 4 * 5 = 26.
TEST_F(LineAndBases, BaseWithAnEnemyBuildingStaysAndSumsStrength) {
  auto& base = Base("Base1", 1, true);
  Building("Barracks", base, true, {Level(1, 0, 2, 3)});
  Building("Range", base, false, {Level(1, 0, 4, 5)});

  Frames(2);

  EXPECT_TRUE(base.enemy);
  EXPECT_FLOAT_EQ(base.friendlyPower, 2 * 3 + 4 * 5);
  EXPECT_EQ(game->currentLevel, 0);
}

TEST_F(LineAndBases, LineClosesAbout39PercentOfItsGapIn100Frames) {
  auto& line = Line(10);
  Building("Barracks", *mainBase, false, {Level(1, 0, 1, 5)});  // strength 5 of 10
  Frames(1);                                                    // start: startPos taken
  const float goalZ = line.startPos.z + 0.5f * line.maxDistance;
  // Read after the first frame, so that a step already taken in it does not count towards the 100
  // measured below.
  const engine::Vector3 start = line.line->position();

  Frames(100);

  const engine::Vector3 now = line.line->position();
  EXPECT_FLOAT_EQ(line.finalLinePos.z, goalZ);
  const float closed = (now.z - start.z) / (goalZ - start.z);
  // Each frame closes 0.5% of the gap that is left: 0.995 to the power 100 is about 0.606, so
  // about 0.394 is closed.
  EXPECT_NEAR(closed, 1 - std::pow(0.995f, 100), 0.01f);
  EXPECT_NEAR(closed, 0.39f, 0.01f);
  // The goal lies on x = 0, y = 0: the line drifts there by the same share.
  EXPECT_NEAR(now.x / start.x, 1 - closed, 0.01f);
  EXPECT_EQ(game->state, State::attack);
}

// Strength 2 * 5 = 10 of 10 gives the full distance as goal. Three frames cover only a sliver of
// it, so the wait state comes from the strength, not from arrival, and it is set without calling
// the OnChangeState listeners.
TEST_F(LineAndBases, FullStrengthHeadsForMaxDistanceAndWaitsAtTheLineQuietly) {
  auto& line = Line(10, 4);
  Building("Barracks", *mainBase, false, {Level(1, 0, 2, 5)});  // strength 10 of 10
  int announced = 0;
  game->OnChangeState.AddListener([&](State) { ++announced; });

  Frames(3);

  EXPECT_FLOAT_EQ(line.finalLinePos.z, 4 + line.maxDistance);
  EXPECT_EQ(game->state, State::waitAtLine);
  EXPECT_EQ(announced, 0);
}

// The strength is the same 10 of 10 that leads to waitAtLine above; a capture already under way
// must win over it.
TEST_F(LineAndBases, LineDoesNotLeaveTheCaptureState) {
  Line(10);
  Building("Barracks", *mainBase, false, {Level(1, 0, 2, 5)});
  game->SetGameState(State::captureBase);

  Frames(3);

  EXPECT_EQ(game->state, State::captureBase);
}

// A share of strength 10 over 0 has no finite value, so the goal must stay finite and the line at
// its start. The message comes once in 50 frames, not once a frame.
TEST_F(LineAndBases, NonPositivePowerToWinLeavesTheLineWhereItIs) {
  engine::Log::Capture log;
  auto& line = Line(0, 7);
  Building("Barracks", *mainBase, false, {Level(1, 0, 2, 5)});

  Frames(50);

  const engine::Vector3 at = line.line->position();
  EXPECT_FLOAT_EQ(at.x, 3);
  EXPECT_FLOAT_EQ(at.z, 7);
  EXPECT_TRUE(std::isfinite(line.finalLinePos.z));
  EXPECT_EQ(game->state, State::attack);
  EXPECT_EQ(log.Count("powerToWin is 0"), 1);
}

}  // namespace
}  // namespace prototypetest
