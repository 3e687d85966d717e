// Settings changed at run time take effect at the next physics step: shapes, trigger flags,
// layers, bodies added and switched off, and contacts that destroy what they touch.
#include <gtest/gtest.h>

#include "ContactLog.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"

using namespace phystest;
using engine::Physics;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;
using engine::World;

TEST(Changes, GrowingATriggerBeginsAndShrinkingItEnds) {
  World world;
  Log log;
  auto& pad = Sphere(world, "pad", {0, 0, 0}, 0.5f, true, &log);
  Sphere(world, "ball", {2, 0, 0}, 0.5f, false, &log);
  Frames(world, 1);
  EXPECT_TRUE(log.empty());
  pad.GetComponent<SphereCollider>()->radius = 2;
  Frames(world, 1);
  EXPECT_EQ(Drain(log), (Log{"pad enter ball", "ball enter pad"}));
  // Scale counts too: half the size is out of reach again.
  pad.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  Frames(world, 1);
  EXPECT_EQ(Drain(log), (Log{"pad exit ball", "ball exit pad"}));
}

TEST(Changes, LayerChangeMovesAColliderBetweenQueryMasksAndTheMatrix) {
  World world;
  auto& unit = Sphere(world, "unit", {0, 0, 0}, 0.5f, false);
  Frames(world, 1);
  EXPECT_EQ(Physics::OverlapSphere({}, 1, engine::LayerMask::Of(9)).size(), 0u);
  unit.SetLayer(9);
  Frames(world, 1);
  EXPECT_EQ(Physics::OverlapSphere({}, 1, engine::LayerMask::Of(9)).size(), 1u);
}

TEST(Changes, AddingABodyMakesAStaticColliderFallAndSwitchingItOffStopsIt) {
  World world;
  Box(world, "ground", {0, -0.5f, 0}, {10, 1, 10}, false);
  auto& crate = Box(world, "crate", {0, 5, 0}, {1, 1, 1}, false);
  Frames(world, 10);
  EXPECT_FLOAT_EQ(crate.transform().position().y, 5) << "static without a body";
  auto& rb = crate.AddComponent<Rigidbody>();
  Frames(world, 25);
  float y = crate.transform().position().y;
  EXPECT_LT(y, 4.0f);
  rb.SetEnabled(false);
  Frames(world, 25);
  EXPECT_FLOAT_EQ(crate.transform().position().y, y) << "static again where it was";
  rb.SetEnabled(true);
  Frames(world, 150);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST(Changes, IsTriggerFlipTurnsASolidIntoASensor) {
  World world;
  Log log;
  Box(world, "ground", {0, -0.5f, 0}, {10, 1, 10}, false, &log);
  auto& ball = Sphere(world, "ball", {0, 0.5f, 0}, 0.5f, false);
  auto& rb = ball.AddComponent<Rigidbody>();
  Frames(world, 50);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.05f);
  Drain(log);
  // A trigger on a body is no part of its solid shape: the body has nothing left to land with.
  ball.GetComponent<SphereCollider>()->isTrigger = true;
  Frames(world, 30);
  EXPECT_LT(rb.position().y, -0.5f);
}

TEST(Changes, CollisionCallbackDestroyingTheOtherSideIsSafe) {
  struct Crusher : engine::Behaviour {
    int hits = 0;
    void OnCollisionEnter(const engine::Collision& c) override {
      ++hits;
      world().Destroy(c.gameObject());
      c.collider->gameObject().SetActive(false);  // switched off at once, destroyed at the end
    }
  };
  World world;
  auto& ground = Box(world, "ground", {0, -0.5f, 0}, {10, 1, 10}, false);
  auto& crusher = ground.AddComponent<Crusher>();
  for (int i = 0; i < 5; ++i) {
    auto& b = Sphere(world, "ball", {i * 1.5f - 3, 0.6f, 0}, 0.5f, false);
    b.AddComponent<Rigidbody>();
  }
  Frames(world, 20);
  EXPECT_EQ(crusher.hits, 5);
  EXPECT_EQ(world.System<engine::PhysicsSystem>().stats().bodies, 0u);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST(Changes, BoundsFollowRotationAndScale) {
  World world;
  auto& go = Box(world, "box", {1, 2, 3}, {2, 4, 2}, false);
  go.transform().SetEulerAngles({0, 0, 90});
  go.transform().SetLocalScale({2, 1, 1});
  engine::Bounds b = go.GetComponent<engine::BoxCollider>()->bounds();
  EXPECT_NEAR(b.extents.x, 2, 1e-4f);  // the 4-high side now lies along x
  EXPECT_NEAR(b.extents.y, 2, 1e-4f);  // the scaled 2-wide side stands up
  EXPECT_NEAR(b.extents.z, 1, 1e-4f);
  EXPECT_NEAR(b.center.y, 2, 1e-4f);
}
