// Trigger begin and end as the game sees them: enter, stay, leave, switching off and on,
// destroying, trigger-trigger pairs, and callbacks that change the world.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContactLog.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"

using namespace phystest;
using engine::Vector3;
using engine::World;

namespace {
// The two sides of one contact hear it in the order their colliders joined the world.
Log Sides(Log log) {
  std::sort(log.begin(), log.end());
  return log;
}

// A static trigger pad at the origin and a solid ball (moved by its transform) to the left.
struct PadWorld : ::testing::Test {
  World world;
  Log log;
  engine::GameObject& pad = Box(world, "pad", {0, 0, 0}, {2, 2, 2}, true, &log);
  engine::GameObject& ball = Sphere(world, "ball", {-5, 0, 0}, 0.5f, false, &log);

  void MoveBall(float x) { ball.transform().SetPosition({x, 0, 0}); }
};
}  // namespace

TEST_F(PadWorld, EnterOnceWhileStayingThenExitOnce) {
  Frames(world, 2);
  EXPECT_TRUE(log.empty()) << "apart: nothing";
  MoveBall(0.2f);
  Frames(world, 1);
  EXPECT_EQ(Drain(log), (Log{"pad enter ball", "ball enter pad"}));
  MoveBall(-0.3f);
  Frames(world, 5);
  EXPECT_TRUE(log.empty()) << "staying inside, even moving, begins nothing new";
  MoveBall(5);
  Frames(world, 1);
  EXPECT_EQ(Drain(log), (Log{"pad exit ball", "ball exit pad"}));
  Frames(world, 3);
  EXPECT_TRUE(log.empty());
}

TEST_F(PadWorld, SwitchingOffRemovesContactsSilentlyAndOnStartsFresh) {
  MoveBall(0);
  Frames(world, 1);
  Drain(log);

  ball.SetActive(false);
  Frames(world, 3);
  EXPECT_TRUE(log.empty()) << "no end for an object switched off";
  ball.SetActive(true);
  Frames(world, 1);
  EXPECT_EQ(Drain(log), (Log{"pad enter ball", "ball enter pad"}));

  // Switching the collider component alone behaves the same.
  pad.GetComponent<engine::BoxCollider>()->SetEnabled(false);
  Frames(world, 2);
  EXPECT_TRUE(log.empty());
  pad.GetComponent<engine::BoxCollider>()->SetEnabled(true);
  Frames(world, 1);
  EXPECT_EQ(Sides(Drain(log)), (Log{"ball enter pad", "pad enter ball"}));
}

TEST_F(PadWorld, OffAndOnWithinOneFrameStillBeginsAgain) {
  MoveBall(0);
  Frames(world, 1);
  Drain(log);
  ball.SetActive(false);
  ball.SetActive(true);
  Frames(world, 1);
  EXPECT_EQ(Drain(log), (Log{"pad enter ball", "ball enter pad"}));
}

TEST_F(PadWorld, DestroyedObjectEndsNothing) {
  MoveBall(0);
  Frames(world, 1);
  Drain(log);
  world.Destroy(ball);
  Frames(world, 3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.System<engine::PhysicsSystem>().stats().touchingPairs, 0u);
}

TEST_F(PadWorld, LeavingAndEnteringInOneStepEndsBeforeItBegins) {
  auto& pad2 = Box(world, "pad2", {10, 0, 0}, {2, 2, 2}, true, &log);
  (void)pad2;
  MoveBall(0);
  Frames(world, 1);
  Drain(log);
  MoveBall(10);
  Frames(world, 1);
  Log got = Drain(log);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(Sides({got[0], got[1]}), (Log{"ball exit pad", "pad exit ball"}));
  EXPECT_EQ(Sides({got[2], got[3]}), (Log{"ball enter pad2", "pad2 enter ball"}));
}

TEST(Trigger, TwoTriggersOverlappingReportToBoth) {
  World world;
  Log log;
  Sphere(world, "a", {0, 0, 0}, 1, true, &log);
  auto& b = Sphere(world, "b", {5, 0, 0}, 1, true, &log);
  Frames(world, 1);
  b.transform().SetPosition({1.5f, 0, 0});
  Frames(world, 1);
  EXPECT_EQ(Drain(log), (Log{"a enter b", "b enter a"}));
  b.transform().SetPosition({2.5f, 0, 0});
  Frames(world, 1);
  EXPECT_EQ(Drain(log), (Log{"a exit b", "b exit a"}));
}

// A trigger remade while it overlaps another (here: it grows a little) comes after the other in
// the library, so their pair is found from the other side from then on: still one overlap,
// nothing ends or begins. A solid that becomes a trigger while inside one stays inside too.
TEST(Trigger, AnOverlapFoundFromTheOtherSideAfterARemakeGoesOnQuietly) {
  World world;
  Log log;
  auto& a = Sphere(world, "a", {0, 0, 0}, 1, true, &log);
  auto& b = Sphere(world, "b", {1.5f, 0, 0}, 1, true, &log);
  auto& c = Sphere(world, "c", {-1.2f, 0, 0}, 0.5f, false, &log);
  Frames(world, 1);
  EXPECT_EQ(Sides(Drain(log)), Sides({"a enter b", "b enter a", "a enter c", "c enter a"}));
  a.GetComponent<engine::SphereCollider>()->radius = 1.1f;
  c.GetComponent<engine::SphereCollider>()->isTrigger = true;
  Frames(world, 2);
  EXPECT_EQ(Drain(log), Log{});
  b.transform().SetPosition({5, 0, 0});
  c.transform().SetPosition({-5, 0, 0});
  Frames(world, 1);
  EXPECT_EQ(Sides(Drain(log)), Sides({"a exit b", "b exit a", "a exit c", "c exit a"}));
}

TEST(Trigger, TriggerInsideABigGroundBoxIsAnOverlap) {
  World world;
  Log log;
  Box(world, "ground", {0, -1, 0}, {50, 2, 50}, false, &log);
  Sphere(world, "sensor", {3, -1, 3}, 0.3f, true, &log);
  Frames(world, 1);
  EXPECT_EQ(Drain(log), (Log{"ground enter sensor", "sensor enter ground"}));
}

TEST(Trigger, ChildTriggerOfABodyMovesWithItAndIgnoresItsOwnBody) {
  World world;
  Log log;
  Box(world, "gate", {0, 0, 5}, {4, 4, 1}, true, &log);
  auto& unit = Sphere(world, "unit", {0, 0, 0}, 0.5f, false, &log);
  auto& rb = unit.AddComponent<engine::Rigidbody>();
  rb.useGravity = false;
  rb.SetVelocity({0, 0, 5});
  auto& sense = Sphere(world, "sense", {0, 0, 0}, 1.5f, true, &log);
  sense.transform().SetParent(&unit.transform(), false);
  Frames(world, 1);
  EXPECT_TRUE(log.empty()) << "a body's own trigger touches nothing of the body";
  Frames(world, 40);
  // The sense sphere (radius 1.5) reaches the gate first; the unit's object hears its child's
  // contacts too.
  EXPECT_EQ(Drain(log), (Log{"gate enter sense", "sense enter gate", "unit enter gate"}));
  Frames(world, 40);
  Log got = Drain(log);
  auto count = [&](const std::string& line) { return std::count(got.begin(), got.end(), line); };
  EXPECT_EQ(count("gate enter unit"), 1) << "then the unit's own sphere";
  EXPECT_EQ(count("unit enter gate"), 1);
  EXPECT_EQ(count("gate exit sense"), 1) << "both passed through";
  EXPECT_EQ(count("gate exit unit"), 1);
  EXPECT_EQ(count("unit exit gate"), 2);
}

namespace {
// Destroys or switches things off from inside a contact callback.
struct Saboteur : engine::Behaviour {
  engine::GameObject* victim = nullptr;
  bool destroySelf = false;
  int enters = 0;
  void OnTriggerEnter(engine::Collider&) override {
    ++enters;
    if (victim) victim->SetActive(false);
    if (destroySelf) world().Destroy(gameObject());
    // Spawning during a callback must be safe too.
    auto& spawned = world().CreateGameObject("spawned");
    spawned.transform().SetPosition({100, 0, 0});
    spawned.AddComponent<engine::SphereCollider>().isTrigger = true;
  }
};
}  // namespace

TEST(Trigger, CallbackThatSwitchesTheOtherSideOffStopsItsDelivery) {
  World world;
  Log log;
  auto& pad = Box(world, "pad", {0, 0, 0}, {2, 2, 2}, true);
  auto& ball = Sphere(world, "ball", {0, 0, 0}, 0.5f, false, &log);
  auto& s = pad.AddComponent<Saboteur>();
  s.victim = &ball;
  Frames(world, 1);
  EXPECT_EQ(s.enters, 1);
  EXPECT_TRUE(log.empty()) << "the ball was switched off before its turn";
  ball.SetActive(true);
  Frames(world, 1);
  EXPECT_EQ(s.enters, 2) << "switched on again inside: begins fresh";
}

TEST(Trigger, CallbackThatDestroysItselfStillLetsTheOtherSideHear) {
  World world;
  Log log;
  auto& mine = Sphere(world, "mine", {0, 0, 0}, 1, true);
  mine.AddComponent<Saboteur>().destroySelf = true;
  Sphere(world, "walker", {0.5f, 0, 0}, 0.5f, false, &log);
  Frames(world, 1);
  // Destroy is deferred to the frame's end: the other side is still told in this step.
  EXPECT_EQ(Drain(log), (Log{"walker enter mine"}));
  Frames(world, 2);
  EXPECT_TRUE(log.empty());
}

TEST(Trigger, AfterASceneReloadTheNewSceneStartsFresh) {
  World world;
  Log log;
  Box(world, "pad", {0, 0, 0}, {2, 2, 2}, true, &log);
  Sphere(world, "ball", {0, 0, 0}, 0.5f, false, &log);
  Frames(world, 1);
  ASSERT_EQ(Drain(log).size(), 2u);
  world.SetSceneLoader([&log](World& w, int) {
    Box(w, "pad", {0, 0, 0}, {2, 2, 2}, true, &log);
    Sphere(w, "ball", {0, 0, 0}, 0.5f, false, &log);
  });
  world.RequestSceneReload(0);
  Frames(world, 1);
  EXPECT_TRUE(log.empty()) << "the old scene's contacts end silently";
  Frames(world, 1);
  EXPECT_EQ(Sides(Drain(log)), (Log{"ball enter pad", "pad enter ball"}));
}
