// Aeroplanes flying straight and hovering while they face something, the rewarded aeroplane
// held inside its flight area, tank turrets turning to their look point or their side's
// forward direction, and the smoke puff a removed vehicle leaves.
#include "army/RewardUnit.h"
#include "army/TankMovement.h"
#include "bosses/BossWorld.h"
#include "movement/BoundAirPlane.h"
#include "platform/render/Mesh.h"

namespace bosstest {
namespace {

// Plane() and Tank() build single vehicles whose speed, side and kind are set before their first
// frame. Tests then run one frame for the start hooks, give destination or look orders, let time
// pass and compare positions and rotations with values worked out by hand. Whether the object
// carries a RewardUnit or a plain Target decides how an aeroplane treats the flight area and
// whether it moves while it looks at something.
class Vehicles : public BossWorld {
 protected:
  AirPlaneMovement& Plane(Vector3 at, float speed, bool rewarded = false) {
    auto& go = world.CreateGameObject("Plane");
    go.transform().SetPosition(at);
    auto& m = go.AddComponent<AirPlaneMovement>();
    m.speed = speed;
    // The flyer's `_autoHeight` follows from this choice: after the first frame it is true beside
    // a RewardUnit and false beside a plain Target.
    if (rewarded)
      go.AddComponent<RewardUnit>();
    else
      go.AddComponent<Target>();
    return m;
  }
  TankMovement& Tank(bool enemy, float smooth = 10) {
    auto& go = world.CreateGameObject("Tank");
    go.AddComponent<Target>().isEnemy = enemy;
    auto& m = go.AddComponent<TankMovement>();
    m.smooth = smooth;
    m.tower = &Marker(go, "Turret").transform();
    // Yaw 90 lies midway between the two rest directions, 0 and 180, so a turret of either side
    // has a quarter turn to make.
    m.tower->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    return m;
  }
  /// A 20 x 4 x 20 flight area around (0, 2, 0).
  void FlightArea() {
    auto& go = world.CreateGameObject("FlightArea");
    go.transform().SetPosition({0, 2, 0});
    auto& r = go.AddComponent<engine::MeshRenderer>();
    // With its centre at (0, 2, 0) the area reaches from -10 to 10 in x and z, the limits that the
    // glide cases step over.
    r.mesh = std::make_shared<engine::Mesh>(engine::PrimitiveType::Box, Vector3{20, 4, 20});
    go.AddComponent<BoundAirPlane>().bounds = &r;
  }
};

TEST_F(Vehicles, AnAeroplaneFliesStraightAtItsSpeedWithItsNoseOnTheGoalAndLandsOnIt) {
  auto& plane = Plane({0, 0, 0}, 2);
  // The start hook sets the goal to the current place, so an order given before this frame would
  // be lost.
  Frames(1);
  EXPECT_EQ(plane.targetPos, (Vector3{0, 0, 0})) << "it starts hovering where it is";
  plane.ChangeDestination({0, 3, 4});
  // The goal is √(9 + 16) = 5 away, so the direction is (0, 0.6, 0.8). After one second at speed 2
  // the plane is 2 along it, with y / z = 3 / 4.
  Seconds(1);
  Vector3 p = plane.transform().position();
  EXPECT_NEAR(p.magnitude(), 2, 0.05f);
  EXPECT_NEAR(p.y / p.z, 0.75f, 0.01f) << "on the straight line";
  Vector3 nose = plane.transform().rotation() * Vector3{0, 0, 1};
  EXPECT_NEAR(nose.y, 0.6f, 0.01f) << "pitch included";
  EXPECT_NEAR(nose.z, 0.8f, 0.01f);
  // Three seconds would cover 6, more than the distance of 5, so the exact match below shows that
  // the plane stops on the goal without overshooting.
  Seconds(2);
  EXPECT_EQ(plane.transform().position(), (Vector3{0, 3, 4}));
  plane.Stop();
  EXPECT_EQ(plane.targetPos, (Vector3{0, 3, 4}));
}

TEST_F(Vehicles, AnAeroplaneFacingATargetHoversTurningOnlyAboutTheVerticalAxisThenFliesOn) {
  auto& plane = Plane({0, 2, 0}, 2);
  auto& foe = world.CreateGameObject("Foe");
  foe.transform().SetPosition({5, 0, 0});
  Frames(1);
  plane.ChangeDestination({0, 2, 10});
  // The look order comes after the destination and holds the plane in place, but does not cancel
  // the destination: the plane resumes it at the end of the test.
  plane.ChangeLook(foe.transform());
  Seconds(1);
  EXPECT_EQ(plane.transform().position(), (Vector3{0, 2, 0})) << "no move while it looks";
  Vector3 nose = plane.transform().rotation() * Vector3{0, 0, 1};
  EXPECT_NEAR(nose.x, 1, 1e-4f);
  EXPECT_NEAR(nose.y, 0, 1e-4f) << "yaw only, though the foe is below";

  world.Destroy(foe);
  // Two frames are allowed for the foe to disappear and for the plane to notice and drop its look
  // state.
  Frames(1);
  Frames(1);
  EXPECT_EQ(plane.LookingStatus, AgentMovement::Looking::None);
  Seconds(1);
  // No new order was given. One second at speed 2 brings z close to 2, and 1.5 leaves some margin.
  EXPECT_GT(plane.transform().position().z, 1.5f) << "flies on to its march point";
}

struct GlideCase {
  const char* name;
  Vector3 destination;
  Vector3 expected;  // after 3 s at speed 2 from (0, 5, 0)
};

class RewardedPlane : public Vehicles, public ::testing::WithParamInterface<GlideCase> {};

// A point inside the area is flown to at height 2 whatever height was asked: (3, 40, 4) becomes
// (3, 2, 4), √34 or about 5.83 away, reached in 2.9 of the 3 seconds. A point outside, such as x =
// 11 or z = -10.5 against a limit of 10, drops the whole order, so the plane even keeps its height
// of 5.
TEST_P(RewardedPlane, GlidesAtHeightTwoOnlyTowardsGroundPointsInsideItsFlightArea) {
  FlightArea();
  auto& plane = Plane({0, 5, 0}, 2, true);
  auto& foe = world.CreateGameObject("Foe");
  foe.transform().SetPosition({0, 0, -20});
  Frames(1);
  ASSERT_TRUE(plane._autoHeight);
  plane.ChangeDestination(GetParam().destination);
  // Looking at something would hold an ordinary plane still; the rewarded one has to glide all the
  // same.
  plane.ChangeLook(foe.transform());
  Seconds(3);
  Vector3 p = plane.transform().position();
  EXPECT_NEAR(p.x, GetParam().expected.x, 0.05f);
  EXPECT_NEAR(p.y, GetParam().expected.y, 0.05f);
  EXPECT_NEAR(p.z, GetParam().expected.z, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Destinations, RewardedPlane,
                         ::testing::Values(GlideCase{"Inside", {3, 40, 4}, {3, 2, 4}},
                                           GlideCase{"OutsideInX", {11, 0, 0}, {0, 5, 0}},
                                           GlideCase{"OutsideInZ", {0, 2, -10.5f}, {0, 5, 0}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(Vehicles, AnAeroplaneThatIsNotTheRewardedUnitIgnoresTheFlightArea) {
  FlightArea();
  auto& plane = Plane({0, 5, 0}, 2);
  Frames(1);
  EXPECT_FALSE(plane._autoHeight);
  plane.ChangeDestination({3, 0, 4});
  // The destination lies inside the area, yet the plane neither glides there nor sinks to height
  // 2, because looking makes an ordinary plane hover.
  plane.ChangeLook(Vector3{0, 0, -20});
  Seconds(1);
  EXPECT_EQ(plane.transform().position(), (Vector3{0, 5, 0}));
}

struct TurretCase {
  const char* name;
  bool enemy;
  float restYaw;
};

class TurretRest : public Vehicles, public ::testing::WithParamInterface<TurretCase> {};

TEST_P(TurretRest, WithoutALookPointTheTurretTurnsBackToItsSidesForwardAtTheSmoothRate) {
  auto& tank = Tank(GetParam().enemy, 10);
  const engine::Quaternion rest = engine::Quaternion::Euler(0, GetParam().restYaw, 0);
  const engine::Quaternion start = tank.tower->rotation();
  Frames(1);
  Frames(1);
  // Two frames of factor 0.2 each: 0.36 of the way is left.
  float turned = engine::Quaternion::Angle(start, tank.tower->rotation());
  float total = engine::Quaternion::Angle(start, rest);
  // At 0.2 of the remaining angle per frame, two frames turn 1 - 0.8 × 0.8 = 0.36 of the quarter
  // turn. A single frame would give 0.2 and fall below the band.
  EXPECT_GT(turned, 0.3f * total);
  EXPECT_LT(turned, 0.8f * total) << "smoothly, not at once";
  // The remaining angle shrinks by a constant factor and never jumps to zero, hence the tolerance:
  // 90° × 0.8ⁿ is below 0.1° from the 31st frame on.
  Seconds(2);
  EXPECT_LT(engine::Quaternion::Angle(tank.tower->rotation(), rest), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Sides, TurretRest,
                         ::testing::Values(TurretCase{"Friendly", false, 0},
                                           TurretCase{"Hostile", true, 180}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(Vehicles, ATankTurretFollowsItsLookPointAndRestsWhenTheTargetIsGone) {
  auto& tank = Tank(false, 10);
  auto& foe = world.CreateGameObject("Foe");
  // Seen from the tank at the origin the foe is towards -X, which is yaw 270. Its height of 3 must
  // not tilt the turret, as the expected rotation is pure yaw.
  foe.transform().SetPosition({-5, 3, 0});
  Frames(1);
  tank.ChangeLook(foe.transform());
  Seconds(2);
  EXPECT_LT(engine::Quaternion::Angle(tank.tower->rotation(), engine::Quaternion::Euler(0, 270, 0)),
            0.1f);
  EXPECT_EQ(tank.transform().rotation(), engine::Quaternion::identity()) << "the hull stays";
  world.Destroy(foe);
  Frames(2);
  EXPECT_EQ(tank.LookingStatus, AgentMovement::Looking::None);
  Seconds(2);
  EXPECT_LT(engine::Quaternion::Angle(tank.tower->rotation(), engine::Quaternion::identity()),
            0.1f);
}

TEST_F(Vehicles, ARemovedVehicleLeavesASmokePuffOneUnitAboveWhereItStood) {
  auto& plane = Plane({1, 2, 3}, 2);
  auto& tank = Tank(true);
  tank.transform().SetPosition({-4, 0, 6});
  Frames(1);
  world.Destroy(plane.gameObject());
  world.Destroy(tank.gameObject());
  Frames(1);
  std::vector<Vector3> puffs;
  for (engine::Transform* t : world.roots())
    if (t->gameObject().name().starts_with("Poof")) {
      puffs.push_back(t->position());
      auto* ps = t->gameObject().GetComponent<engine::ParticleSystem>();
      ASSERT_NE(ps, nullptr);
      // The template has playOnAwake off, so a playing puff proves that it was started explicitly.
      EXPECT_TRUE(ps->isPlaying());
      EXPECT_EQ(t->rotation(), engine::Quaternion::identity());
    }
  ASSERT_EQ(puffs.size(), 2u);
  // The puffs appear in the order of destruction, the plane's first, each with 1 added to y: (1,
  // 2, 3) gives (1, 3, 3).
  EXPECT_EQ(puffs[0], (Vector3{1, 3, 3}));
  EXPECT_EQ(puffs[1], (Vector3{-4, 1, 6}));
}

}  // namespace
}  // namespace bosstest
