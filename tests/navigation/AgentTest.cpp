// Agents walking the mesh: crossing a bridge, a bridge switched off, speed, turning, warps,
// switching off, joining a mesh that grows, destinations off the mesh, stopping distance.
#include <cmath>

#include "NavWorld.h"

using engine::NavMeshAgent;
using engine::Vector3;
using navtest::NavWorld;

TEST_F(NavWorld, AgentWalksAcrossTheBridgeToItsDestination) {
  NavMeshAgent& a = Agent("walker", {0, 0, -5});
  Frames(1);
  // The one frame before this is enough because the fixture sets the hand-over delay to 0, so the
  // mesh is built in the frame that asks for it.
  ASSERT_TRUE(nav().hasMesh());
  EXPECT_TRUE(a.SetDestination({2, 0, 32}));
  Frames(1);
  EXPECT_TRUE(a.hasPath());
  EXPECT_TRUE(a.isOnNavMesh());
  // The straight line from (0, -5) to (2, 32) is about 37.05 long, so more than 36 must be left
  // after one frame of walking.
  EXPECT_GT(a.remainingDistance(), 36.0f);
  bool onBridge = false;
  // At most 300 frames of 0.05 s, 15 seconds; the loop ends early once the agent is within 0.2 of
  // its goal.
  for (int i = 0; i < 300 && Vector3::Distance(Pos(a), {2, 0, 32}) > 0.2f; ++i) {
    Frames(1);
    Vector3 p = Pos(a);
    // The bridge spans z 10..20; one unit is left out at each end, where the agent may still be
    // rounding the corner. Its half width is 1.5, hence the bound on x.
    if (p.z > 11 && p.z < 19) {
      onBridge = true;
      EXPECT_LT(std::fabs(p.x), 1.5f) << "on the bridge at z " << p.z;
    }
  }
  EXPECT_TRUE(onBridge);
  EXPECT_NEAR(Pos(a).x, 2, 0.2f);
  EXPECT_NEAR(Pos(a).z, 32, 0.2f);
  EXPECT_NEAR(Pos(a).y, 0, 0.3f);
}

TEST_F(NavWorld, BridgeSwitchedOffAndMeshRebuiltTheAgentCannotCross) {
  NavMeshAgent& a = Agent("walker", {0, 0, -5});
  Frames(1);
  // The first frame has already built once for the surface's own enable, so the count is compared
  // with this value and not with zero.
  int buildsBefore = nav().builds();
  bridge.SetActive(false);
  surface.BuildNavMesh();
  surface.BuildNavMesh();
  surface.BuildNavMesh();
  Frames(1);
  EXPECT_EQ(surface.buildRequests(), 3);
  EXPECT_EQ(nav().buildRequests(), 3);
  EXPECT_EQ(nav().builds(), buildsBefore + 1) << "several requests in one frame build once";
  EXPECT_TRUE(a.isOnNavMesh()) << "agents survive a rebuild";

  a.SetDestination({0, 0, 30});
  Frames(300);
  EXPECT_LT(Pos(a).z, 10.0f) << "stops at the near edge";
  // Zone A ends at z = 10. The destination beyond the gap is still accepted, and the agent goes as
  // far along the mesh as it can.
  EXPECT_GT(Pos(a).z, 7.0f) << "walks as close as it can";

  // Switched on and rebuilt: the same destination is reached.
  bridge.SetActive(true);
  surface.BuildNavMesh();
  Frames(1);
  a.SetDestination({0, 0, 30.5f});
  Frames(300);
  EXPECT_NEAR(Pos(a).z, 30.5f, 0.3f);
}

TEST_F(NavWorld, VelocityLengthIsTheSpeedAtFullPaceAndZeroStanding) {
  NavMeshAgent& a = Agent("walker", {-8, 0, 0});
  a.speed = 3;
  a.acceleration = 20;
  Frames(2);
  EXPECT_FLOAT_EQ(a.velocity().magnitude(), 0);
  a.SetDestination({8, 0, 0});
  // At acceleration 20 the speed of 3 is reached in 0.15 s, so after 2 s about 6 of the 16 units
  // are walked and braking is still far off.
  Frames(40);  // two seconds: mid-way
  EXPECT_NEAR(a.velocity().magnitude(), 3, 0.1f);
  EXPECT_GT(a.velocity().x, 2.9f);
  Frames(100);
  EXPECT_NEAR(a.velocity().magnitude(), 0, 0.05f);
  EXPECT_NEAR(Pos(a).x, 8, 0.2f);

  // A new speed takes effect at the next move.
  a.speed = 5;
  a.SetDestination({-8, 0, 0});
  // 1.5 s at speed 5 is about 7 of the 16 units, so the speed is again read mid-way.
  Frames(30);
  EXPECT_NEAR(a.velocity().magnitude(), 5, 0.15f);
}

TEST_F(NavWorld, UpdateRotationTurnsTheBodyAlongItsPathOnlyWhenOn) {
  NavMeshAgent& turner = Agent("turner", {-8, 0, -4});
  NavMeshAgent& fixed = Agent("fixed", {-8, 0, 4});
  fixed.updateRotation = false;
  turner.angularSpeed = 360;
  Frames(1);
  turner.SetDestination({8, 0, -4});
  fixed.SetDestination({8, 0, 4});
  Frames(60);
  Vector3 f = turner.transform().forward();
  EXPECT_GT(f.x, 0.99f) << "faces +x, the way it walks";
  EXPECT_NEAR(f.y, 0, 1e-3f) << "never tilts";
  // Exact equality holds only if nothing writes the rotation at all; a turn computed and then
  // undone could leave rounding behind.
  EXPECT_EQ(fixed.transform().rotation(), engine::Quaternion::identity());
  EXPECT_GT(Pos(fixed).x, 0) << "it still walks";
}

TEST_F(NavWorld, PositionWrittenFromOutsideIsAWarpAtTheNextMove) {
  NavMeshAgent& a = Agent("walker", {0, 0, 0});
  Frames(1);
  a.SetDestination({5, 0, 5});
  Frames(2);
  a.transform().SetPosition({0, 3, 30});  // above zone B
  Frames(1);
  EXPECT_NEAR(Pos(a).z, 30, 0.3f) << "taken as a warp, snapped to the mesh";
  EXPECT_NEAR(Pos(a).y, 0, 0.3f);
  EXPECT_TRUE(a.hasPath()) << "the destination is kept";
  // The destination is not set again: the agent has to find its way back from zone B over the
  // bridge by itself.
  Frames(400);
  EXPECT_NEAR(Pos(a).x, 5, 0.3f);
  EXPECT_NEAR(Pos(a).z, 5, 0.3f);

  // Warp is checked with no frame in between, so it must move the body at once. On failure it
  // still moves the body, but the agent is off the mesh.
  EXPECT_TRUE(a.Warp({-5, 0, -5}));
  EXPECT_NEAR(Pos(a).x, -5, 0.01f);
  EXPECT_FALSE(a.Warp({100, 0, 100})) << "nowhere near the mesh";
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(Pos(a), Vector3(100, 0, 100)) << "stands where it was put";
}

TEST_F(NavWorld, DisabledAgentLeavesTheCrowdAndItsBodyWhereItIs) {
  NavMeshAgent& a = Agent("walker", {-8, 0, 0});
  Frames(1);
  a.SetDestination({8, 0, 0});
  Frames(20);
  a.SetEnabled(false);
  Vector3 stop = Pos(a);
  Frames(20);
  EXPECT_EQ(Pos(a), stop);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(nav().agentCount(), 0u);
  a.SetEnabled(true);
  a.SetDestination({8, 0, 0});
  Frames(200);
  EXPECT_NEAR(Pos(a).x, 8, 0.2f);
}

TEST_F(NavWorld, AgentOffTheMeshStandsAndJoinsWhenTheMeshReachesIt) {
  NavMeshAgent& a = Agent("stranded", {30, 0, 0});
  Frames(1);
  // Given while the agent has no mesh under it, and not repeated below. Arriving at the origin at
  // the end shows that the destination is remembered until the agent joins.
  a.SetDestination({0, 0, 0});
  Frames(20);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(Pos(a), Vector3(30, 0, 0));
  // A new ground under it joins the zone; the rebuilt mesh reaches the agent.
  Ground("annex", {20, -0.5f, 0}, {22, 1, 6});
  // The annex covers x 9..31: it overlaps zone A by one unit and lies under the agent at x = 30.
  surface.BuildNavMesh();
  Frames(2);
  EXPECT_TRUE(a.isOnNavMesh());
  Frames(200);
  EXPECT_NEAR(Pos(a).x, 0, 0.3f);
  EXPECT_NEAR(Pos(a).z, 0, 0.3f);
}

TEST_F(NavWorld, DestinationOffTheMeshGoesToTheNearestPoint) {
  NavMeshAgent& a = Agent("walker", {0, 0, 0});
  Frames(1);
  a.SetDestination({25, 0, 0});  // 15 beyond zone A's +x edge
  Frames(200);
  EXPECT_GT(Pos(a).x, 9.0f);
  EXPECT_LT(Pos(a).x, 10.0f);
  EXPECT_NEAR(Pos(a).z, 0, 0.3f);
  // destination() gives the point moved onto the mesh, not the x = 25 that was asked for.
  EXPECT_LT(a.destination().x, 10.0f) << "the destination on the mesh";
}

TEST_F(NavWorld, StoppingDistanceHoldsShortOfTheDestinationAndResetPathStands) {
  NavMeshAgent& a = Agent("walker", {-8, 0, 0});
  a.stoppingDistance = 3;
  Frames(1);
  a.SetDestination({8, 0, 0});
  Frames(200);
  // The goal at x = 8 less the stopping distance of 3 gives 5. The path is kept while the agent
  // holds there, so the remaining distance stays near 3.
  EXPECT_NEAR(Pos(a).x, 5, 0.6f);
  EXPECT_TRUE(a.hasPath());
  EXPECT_NEAR(a.remainingDistance(), 3.0f, 0.3f);

  a.stoppingDistance = 0;
  a.SetDestination({-8, 0, 0});
  Frames(20);
  a.ResetPath();
  EXPECT_FALSE(a.hasPath());
  // ResetPath lets the agent brake over some frames, so x is read only after this second has
  // passed.
  Frames(20);
  EXPECT_NEAR(a.velocity().magnitude(), 0, 0.05f) << "brakes to a stand";
  float x = Pos(a).x;
  Frames(20);
  EXPECT_FLOAT_EQ(Pos(a).x, x);
}

TEST_F(NavWorld, IsStoppedHoldsAtOnceAndReleasingWalksOn) {
  NavMeshAgent& a = Agent("walker", {-8, 0, 0});
  Frames(1);
  a.SetDestination({8, 0, 0});
  Frames(20);
  a.isStopped = true;
  Frames(1);
  float x = Pos(a).x;
  Frames(10);
  EXPECT_NEAR(Pos(a).x, x, 0.01f);
  // Releasing is enough to walk on; the destination set before the stop must have been kept.
  a.isStopped = false;
  Frames(200);
  EXPECT_NEAR(Pos(a).x, 8, 0.2f);
}

TEST_F(NavWorld, AgentsAvoidEachOtherHeadOn) {
  NavMeshAgent& a = Agent("a", {-8, 0, 0});
  NavMeshAgent& b = Agent("b", {8, 0, 0});
  Frames(1);
  a.SetDestination({8, 0, 0});
  b.SetDestination({-8, 0, 0});
  float closest = 100;
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    // The smallest gap is taken over every frame, since the end positions alone would look the
    // same if the two had walked through each other.
    closest = std::min(closest, Vector3::Distance(Pos(a), Pos(b)));
  }
  EXPECT_GT(closest, 0.8f) << "two radii of 0.5 keep apart";
  EXPECT_NEAR(Pos(a).x, 8, 0.3f);
  EXPECT_NEAR(Pos(b).x, -8, 0.3f);
}

TEST_F(NavWorld, CrowdGrowsForABigWaveAndEveryAgentWalks) {
  std::vector<NavMeshAgent*> wave;
  for (int i = 0; i < 150; ++i) {
    // Fifteen columns and ten rows, 1.2 apart: x runs from -9 to 7.8 and z from -9 to 1.8, all
    // inside zone A.
    Vector3 at(-9.0f + static_cast<float>(i % 15) * 1.2f, 0,
               -9.0f + static_cast<float>(i / 15) * 1.2f);
    wave.push_back(&Agent(std::to_string(i), at));
  }
  Frames(1);
  EXPECT_GE(nav().crowdCapacity(), 150u);
  for (NavMeshAgent* a : wave) EXPECT_TRUE(a->isOnNavMesh());
  for (NavMeshAgent* a : wave) a->SetDestination({0, 0, 30});
  Frames(20);
  for (NavMeshAgent* a : wave) EXPECT_GT(a->velocity().magnitude(), 0.1f) << a->gameObject().name();
}

TEST_F(NavWorld, SceneReloadDropsTheOldMeshAndTheNewSceneBuildsItsOwn) {
  Frames(1);
  ASSERT_TRUE(nav().hasMesh());
  world.SetSceneLoader([](engine::World& w, int) {
    auto& ground = w.CreateGameObject("island");
    ground.transform().SetPosition({100, -0.5f, 100});
    ground.AddComponent<engine::BoxCollider>().size = {10, 1, 10};
    w.CreateGameObject("nav").AddComponent<engine::NavMeshSurface>();
  });
  world.RequestSceneReload(0);
  // The first frame ends with the reload, the second builds the new scene's mesh. The fixture's
  // grounds and surface belong to the old scene and are not used from here on.
  Frames(2);
  ASSERT_TRUE(nav().hasMesh());
  Vector3 p;
  EXPECT_FALSE(nav().NearestPoint({0, 0, 0}, {3, 3, 3}, &p)) << "the old zones are gone";
  EXPECT_TRUE(nav().NearestPoint({100, 0, 100}, {1, 1, 1}, &p));
}

TEST_F(NavWorld, RebuildFromUnchangedGroundsKeepsItsMeshAndAMovedGroundMakesANewOne) {
  NavMeshAgent& a = Agent("walker", {0, 0, -5});
  Frames(1);
  ASSERT_EQ(nav().meshesMade(), 1);
  surface.BuildNavMesh();
  Frames(1);
  EXPECT_EQ(nav().builds(), 2);
  // builds() counts each build carried out, meshesMade() only those that gave a new mesh.
  EXPECT_EQ(nav().meshesMade(), 1) << "nothing moved";
  EXPECT_TRUE(a.isOnNavMesh()) << "the crowd starts again as after any build";

  zoneB.transform().SetPosition({0, -0.5f, 31});
  surface.BuildNavMesh();
  Frames(1);
  EXPECT_EQ(nav().meshesMade(), 2);
  Vector3 p;
  // Zone B used to end at z = 40 and now ends at 41. The box reaches only 0.2 around 40.5, so the
  // old mesh could not answer.
  EXPECT_TRUE(nav().NearestPoint({0, 0, 40.5f}, {0.2f, 1, 0.2f}, &p)) << "the moved ground walks";

  // Reloaded as it stood: the mesh put aside at the unload is taken again.
  world.SetSceneLoader([this](engine::World&, int) {
    Ground("zoneA", {0, -0.5f, 0}, {20, 1, 20});
    Ground("bridge", {0, -0.5f, 15}, {3, 1, 10});
    Ground("zoneB", {0, -0.5f, 31}, {20, 1, 20});
    world.CreateGameObject("nav").AddComponent<engine::NavMeshSurface>();
  });
  world.RequestSceneReload(0);
  Frames(2);
  ASSERT_TRUE(nav().hasMesh());
  // The objects are new but stand where the old ones stood, so the count stays at 2: the mesh is
  // matched by the grounds' shapes and places, not by the objects themselves.
  EXPECT_EQ(nav().meshesMade(), 2);
  EXPECT_TRUE(nav().NearestPoint({0, 0, 40.5f}, {0.2f, 1, 0.2f}, &p));
}
