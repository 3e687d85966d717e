// Unit walking, the decoy gold piece and the face-the-camera helper.
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "prototype/LookAtCamera.h"
#include "prototype/fakeGold.h"
#include "tests/prototype/LineWorld.h"

namespace prototypetest {
namespace {

class Helpers : public LineWorld {
 protected:
  /// The first unit a building of base `Base0` at z = 10 spawns, walking at speed 2.
  UnitController& WalkingUnit(bool enemy) {
    // The walk targets have a random sideways part, so a fixed seed makes each run pick the same
    // ones.
    engine::Random::InitState(7);
    auto& base = Base("Base0", 0, false);
    auto& b = Building("Barracks", base, enemy, {Level(1, 0, 1, 1, 100)}, {0, 0, 10});
    // Units are copies of these templates, so both must be set to walk before the frames below
    // spawn the first one.
    for (auto* tpl : {b.friendlyTemplate.get(), b.enemyTemplate.get()}) {
      auto* u = tpl->GetComponent<UnitController>();
      u->immovable = false;
      u->speed = 2;
    }
    // The unit is taken as the spawn point's first child, so a spawn must have happened by the end
    // of these frames.
    Frames(2);
    auto& spawn = enemy ? b.spawnPosEnemy : b.spawnPosFriendly;
    return *spawn->GetChild(0).gameObject().GetComponent<UnitController>();
  }
};

TEST_F(Helpers, UnitWalksToItsSideFirstPointThenAlongItsLine) {
  struct Case {
    bool enemy;
    float firstZ, lineZ;
  };
  // The sides walk opposite ways along z: friendly units to 10 and then 50, enemy units to -10 and
  // then -30. The sideways part is random, so x is only held to a range.
  for (const Case c : {Case{false, 10, 50}, Case{true, -10, -30}}) {
    SCOPED_TRACE(c.enemy ? "enemy" : "friendly");
    UnitController& unit = WalkingUnit(c.enemy);
    EXPECT_FLOAT_EQ(unit.moveTarget.z, c.firstZ);
    EXPECT_LE(std::abs(unit.moveTarget.x), 4);
    EXPECT_EQ(unit.unitState, UnitController::UnitState::Move);
    EXPECT_NEAR(unit.rigidbody->velocity().magnitude(), 2, 1e-3f);

    Frames(1000);  // 20 s: at the first point and off to the line
    EXPECT_FLOAT_EQ(unit.moveTarget.z, c.lineZ);
    EXPECT_LE(std::abs(unit.moveTarget.x), 3);
    // It faces where it walks.
    EXPECT_GT(engine::Vector3::Dot(unit.transform().forward(),
                                   (unit.moveTarget - unit.transform().position()).normalized()),
              0.9f);
    // The next pass builds its own base and building, so the old ones are cleared first, and
    // `game` must point to a new controller before that.
    world.UnloadScene();
    game = &world.CreateGameObject("Game").AddComponent<GameController>();
  }
}

// The callback is called directly and no frame runs, so the decoy is still there to be asked
// whether its destruction is pending. Both touches log the layer, 9 and then 8, but only the
// second removes it.
TEST_F(Helpers, DecoyLogsTheLayerAndVanishesOnlyForLayer8) {
  auto& decoy = world.CreateGameObject("Decoy");
  auto& fake = decoy.AddComponent<Legacy::fakeGold>();
  auto& hero = world.CreateGameObject("Hero");
  hero.SetLayer(kFriendlyLayer);
  auto& heroCollider = hero.AddComponent<engine::SphereCollider>();
  auto& foe = world.CreateGameObject("Foe");
  foe.SetLayer(kEnemyLayer);
  auto& foeCollider = foe.AddComponent<engine::SphereCollider>();
  engine::Log::Capture log;

  fake.OnTriggerEnter(heroCollider);
  EXPECT_FALSE(decoy.destroyPending());
  fake.OnTriggerEnter(foeCollider);
  EXPECT_TRUE(decoy.destroyPending());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"9", "8"}));
}

TEST_F(Helpers, LookAtCameraTurnsTowardsTheMainCamera) {
  auto& cam = world.CreateGameObject("Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  cam.transform().SetPosition({0, 0, -10});
  auto& bar = world.CreateGameObject("Bar");
  bar.transform().SetPosition({0, 0, 0});
  bar.AddComponent<Legacy::LookAtCamera>();

  // The helper turns the bar during a frame. From the origin the camera lies along (0, 0, -10), so
  // forward becomes (0, 0, -1).
  Frames(1);

  const engine::Vector3 f = bar.transform().forward();
  EXPECT_NEAR(f.z, -1, 1e-4f);
  EXPECT_NEAR(bar.transform().up().y, -1, 1e-4f);  // world down as the up hint
}

}  // namespace
}  // namespace prototypetest
