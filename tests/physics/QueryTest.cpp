// Overlap and ray queries with layer masks, and pointer presses through the main camera.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContactLog.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

using namespace phystest;
using engine::Collider;
using engine::LayerMask;
using engine::Physics;
using engine::Vector3;
using engine::World;

namespace {
// Keeps the query's own order and any repeats, so comparing the result with a list checks order
// and count as well as membership.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->gameObject().name());
  return out;
}
}  // namespace

// The expected lists are compared element by element, so they must name the hits in the order the
// query returns them, which here matches the order of creation.
TEST(Overlap, FindsShapesByExactDistanceLayerAndIncludesTriggers) {
  World world;
  Box(world, "box", {3, 0, 0}, {2, 2, 2}, false);  // near face at x = 2
  Sphere(world, "sensor", {0, 0, 3}, 1.5f, true);  // surface at z = 1.5
  Sphere(world, "far", {0, 0, -4}, 0.5f, false);   // surface at z = -3.5
  // Its nearest surface is at x = -1.5, as far from the origin as the sensor's.
  auto& enemy = Sphere(world, "enemy", {-2, 0, 0}, 0.5f, false);
  enemy.SetLayer(8);
  auto& cap = world.CreateGameObject("capsule");
  cap.transform().SetPosition({0, 4, 0});
  cap.AddComponent<engine::CapsuleCollider>();  // bottom at y = 3
  Frames(world, 1);

  // Each radius sits just past or short of a surface distance from the origin. 1.0 stops before
  // the closest surfaces at 1.5; 2.1 takes in the box face at 2 but not the capsule at 3; 3.1 adds
  // the capsule and still misses "far" at 3.5. At 3.6 all five are in reach, so only the empty
  // mask can make that result empty.
  struct Case {
    float radius;
    int mask;
    std::vector<std::string> expected;
  } cases[] = {
      {1.0f, LayerMask::kEverything, {}},
      {2.1f, LayerMask::kEverything, {"box", "sensor", "enemy"}},
      {2.1f, LayerMask::Of(8), {"enemy"}},
      {2.1f, ~LayerMask::Of(8), {"box", "sensor"}},
      {3.1f, LayerMask::kEverything, {"box", "sensor", "enemy", "capsule"}},
      {3.6f, LayerMask::kNothing, {}},
  };
  for (const Case& c : cases) {
    auto got = Names(Physics::OverlapSphere(Vector3::zero(), c.radius, c.mask));
    EXPECT_EQ(got, c.expected) << "radius " << c.radius << " mask " << c.mask;
  }
}

TEST(Overlap, SeesCollidersEnabledSinceTheLastStepButNotSwitchedOffOnes) {
  World world;
  Frames(world, 1);
  auto& late = Sphere(world, "late", {1, 0, 0}, 0.5f, false);
  // No frame runs between creating the sphere and this query, nor between switching it off and the
  // next one, so both changes must show without a physics step.
  EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1)), (std::vector<std::string>{"late"}));
  late.SetActive(false);
  EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), 1).empty());
}

TEST(Overlap, FindsCollidersOfABodyAndTheBodyKeepsItsChildren) {
  World world;
  auto& unit = world.CreateGameObject("unit");
  auto& rb = unit.AddComponent<engine::Rigidbody>();
  // Gravity would pull the unit down and carry the arm away from the y = 0 queries below.
  rb.useGravity = false;
  auto& arm = Box(world, "arm", {2, 0, 0}, {1, 1, 1}, false);
  arm.transform().SetParent(&unit.transform());
  Frames(world, 1);
  // The query sphere lies wholly inside the box, touching no face, and must still count as an
  // overlap.
  EXPECT_EQ(Names(Physics::OverlapSphere({2, 0, 0}, 0.1f)), (std::vector<std::string>{"arm"}));
  EXPECT_EQ(arm.GetComponent<engine::BoxCollider>()->attachedRigidbody(), &rb);
  rb.SetVelocity({0, 0, 1});
  // Fifty frames at 1 unit per second should bring the arm to z = 1, one second of movement.
  Frames(world, 50);
  EXPECT_NEAR(arm.transform().position().z, 1.0f, 0.02f) << "the child moved with the body";
  // The arm now spans z from about 0.5 to 1.5; at its old place, ending at z = 0.5, this small
  // sphere would miss it.
  EXPECT_EQ(Names(Physics::OverlapSphere({2, 0, 1}, 0.1f)), (std::vector<std::string>{"arm"}));
}

TEST(Raycast, NearestHitWithinDistanceAndMask) {
  World world;
  Box(world, "near", {0, 0, 5}, {2, 2, 1}, false);  // front face at z = 4.5
  auto& far = Box(world, "far", {0, 0, 10}, {2, 2, 1}, false);
  far.SetLayer(3);
  Frames(world, 1);
  engine::Ray ray{{0, 0, 0}, {0, 0, 1}};
  engine::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, 100, LayerMask::kEverything, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "near");
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  // The ray ends half a unit before the front face at 4.5.
  EXPECT_FALSE(Physics::Raycast(ray, 4.0f));
  // "near" still stands in the ray's path, so the mask has to drop it before the nearest hit is
  // chosen.
  ASSERT_TRUE(Physics::Raycast(ray, 100, LayerMask::Of(3), &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
}

TEST(Raycast, TriggersAreHitTooAndTheNearestOfEitherKindWins) {
  World world;
  Box(world, "wall", {0, 0, 5}, {2, 2, 1}, false);  // front face at z = 4.5
  Box(world, "mist", {0, 0, 8}, {2, 2, 1}, true);   // a trigger behind it
  // Set off to x = 3, spanning x from 2 to 4, so the rays along x = 0 pass it by.
  Box(world, "gate", {3, 0, 3}, {2, 2, 1}, true);   // a trigger, face at 2.5
  Box(world, "back", {3, 0, 6}, {2, 2, 1}, false);  // behind it, face at 5.5
  Frames(world, 1);
  engine::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, 100, LayerMask::kEverything, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "wall");
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
  ASSERT_TRUE(Physics::Raycast({{3, 0, 0}, {0, 0, 1}}, 100, LayerMask::kEverything, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "gate");
  EXPECT_NEAR(hit.distance, 2.5f, 0.01f);
  // The origin at z = 6 is beyond the wall's back face at 5.5, leaving the trigger's face at 7.5
  // as the first thing ahead.
  ASSERT_TRUE(Physics::Raycast({{0, 0, 6}, {0, 0, 1}}, 100, LayerMask::kEverything, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "mist") << "starting past the wall";
}
