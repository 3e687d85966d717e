// Rigid bodies: thrown, landing, falling off edges, collisions, the layer matrix and settings.
#include <gtest/gtest.h>

#include "ContactLog.h"
#include "platform/physics/Physics.h"

using namespace phystest;
using engine::ForceMode;
using engine::Physics;
using engine::Rigidbody;
using engine::Vector3;
using engine::World;

namespace {
// A fresh world is built for each test. The members are initialised in the order they are
// declared, so world and log have to stay above ground, whose initialiser uses both.
struct GroundWorld : ::testing::Test {
  World world;
  Log log;
  // Top face at y = 0, from x = -5 to 5.
  engine::GameObject& ground = Box(world, "ground", {0, -0.5f, 0}, {10, 1, 10}, false, &log);

  // With a radius of 0.5, a ball placed at y = 0.5 just touches the ground's top face. The body is
  // returned before any frame has run, so a test can still change its settings ahead of the first
  // step.
  Rigidbody& Ball(const std::string& name, Vector3 at) {
    auto& go = Sphere(world, name, at, 0.5f, false, &log);
    return go.AddComponent<Rigidbody>();
  }
};
}  // namespace

TEST_F(GroundWorld, ImpulseThrowsABodyThatLandsAndRestsOnTheGround) {
  Rigidbody& rb = Ball("ball", {0, 0.5f, 0});
  rb.AddForce({1, 6, 0}, ForceMode::Impulse);
  Frames(world, 10);
  EXPECT_GT(rb.position().y, 1.0f) << "thrown upwards";
  Frames(world, 150);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.05f) << "resting on the top face";
  EXPECT_GT(rb.position().x, 0.5f) << "carried sideways by the impulse";
  EXPECT_LT(rb.position().x, 5.0f);
  Log got = Drain(log);
  ASSERT_FALSE(got.empty());
  // Each side logs its own name first, so one contact gives two lines. The ground was made before
  // the ball and its line comes first.
  EXPECT_EQ(got[0], "ground hit ball");
  EXPECT_EQ(got[1], "ball hit ground");
}

TEST_F(GroundWorld, BodyPastTheEdgeFallsOffUnderGravity) {
  Rigidbody& inside = Ball("inside", {4, 0.5f, 0});
  // The ball spans x = 5.5 to 6.5, so it clears the ground's edge at 5 and nothing holds it up.
  Rigidbody& outside = Ball("outside", {6, 0.5f, 0});
  Frames(world, 50);  // one second
  EXPECT_NEAR(inside.position().y, 0.5f, 0.05f);
  // Free fall for 1 s: 0.5 * 9.81 m, velocity about -9.8 m/s.
  EXPECT_NEAR(outside.position().y, 0.5f - 4.9f, 0.3f);
  EXPECT_NEAR(outside.velocity().y, -9.8f, 0.3f);
}

TEST_F(GroundWorld, IgnoredLayersFallThroughAndKinematicBodiesDoNotFall) {
  // The layer matrix is reached through static calls, not through this world, so the test restores
  // the pair at its end to keep the setting from reaching later tests.
  Physics::IgnoreLayerCollision(8, 0);
  Rigidbody& ghost = Ball("ghost", {0, 0.5f, 0});
  ghost.gameObject().SetLayer(8);
  Rigidbody& pinned = Ball("pinned", {2, 3, 0});
  pinned.isKinematic = true;
  Rigidbody& floaty = Ball("floaty", {-2, 3, 0});
  floaty.useGravity = false;
  Frames(world, 50);
  // One second of free fall takes the ghost from 0.5 to about -4.4, well below the ground slab.
  EXPECT_LT(ghost.position().y, -3.0f);
  EXPECT_FLOAT_EQ(pinned.position().y, 3.0f);
  EXPECT_FLOAT_EQ(floaty.position().y, 3.0f);
  Physics::IgnoreLayerCollision(8, 0, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 0));
}

TEST_F(GroundWorld, DetectCollisionsOffLetsABodyFallThroughAndBackOnLandsIt) {
  Rigidbody& rb = Ball("ball", {0, 0.5f, 0});
  rb.detectCollisions = false;
  Frames(world, 20);
  // 20 frames are 0.4 s, a fall of about 0.8 from 0.5, which puts the centre below the top face.
  EXPECT_LT(rb.position().y, 0.0f);
  // Lift it and switch contacts back on: it lands again.
  rb.MovePosition({0, 2, 0});
  // The fall has built up nearly 4 m/s downwards; clearing it makes the second drop start from
  // rest.
  rb.SetVelocity(Vector3::zero());
  rb.detectCollisions = true;
  Frames(world, 100);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.05f);
}

TEST_F(GroundWorld, TransformWrittenFromOutsideTeleportsADynamicBody) {
  Rigidbody& rb = Ball("ball", {0, 0.5f, 0});
  Frames(world, 10);
  // This writes the transform, not the body. The next steps must take the new pose over instead of
  // putting the old one back.
  rb.transform().SetPosition({3, 0.5f, 3});
  Frames(world, 10);
  EXPECT_NEAR(rb.position().x, 3, 0.01f);
  EXPECT_NEAR(rb.position().z, 3, 0.01f);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.05f);
}

TEST_F(GroundWorld, VelocitySetAtStartSurvivesUntilTheBodyExists) {
  Rigidbody& rb = Ball("ball", {0, 0.5f, 0});
  // Without gravity the ball does not press on the ground, so it keeps its 2 m/s and covers 2
  // units in 50 frames.
  rb.useGravity = false;
  rb.SetVelocity({2, 0, 0});
  EXPECT_EQ(rb.velocity(), Vector3(2, 0, 0));
  Frames(world, 50);
  EXPECT_NEAR(rb.position().x, 2.0f, 0.05f);
}

TEST_F(GroundWorld, CopiedBodyGetsItsOwnBodyAndColliders) {
  auto& tmpl = world.CreateTemplate("crate");
  tmpl.AddComponent<engine::BoxCollider>();
  tmpl.AddComponent<Rigidbody>().mass = 3;
  auto& a = world.Instantiate(tmpl, Vector3(0, 2, 0), engine::Quaternion::identity());
  auto& b = world.Instantiate(tmpl, Vector3(0, 4, 0), engine::Quaternion::identity());
  Frames(world, 150);
  // Stacked: the second crate rests on the first.
  EXPECT_NEAR(a.transform().position().y, 0.5f, 0.06f);
  // A height of 1.5 is reached only if the lower copy has a working collider of its own at 0.5.
  EXPECT_NEAR(b.transform().position().y, 1.5f, 0.1f);
  EXPECT_FLOAT_EQ(b.GetComponent<Rigidbody>()->mass, 3);
}

TEST(Collision, ExitWhenBodiesPartAndContactDataOnEnter) {
  World world;
  struct Probe : engine::Behaviour {
    int enters = 0, exits = 0;
    Vector3 normal, relative;
    void OnCollisionEnter(const engine::Collision& c) override {
      ++enters;
      if (!c.contacts.empty()) normal = c.contacts[0].normal;
      relative = c.relativeVelocity;
    }
    void OnCollisionExit(const engine::Collision&) override { ++exits; }
  };
  // The wall's near face is at x = 2.5, so the ball touches it with its centre at x = 2, after 0.4
  // s at 5 m/s: about 20 of the 40 frames.
  Box(world, "wall", {3, 0, 0}, {1, 4, 4}, false);
  auto& ball = Sphere(world, "ball", {0, 0, 0}, 0.5f, false);
  auto& probe = ball.AddComponent<Probe>();
  auto& rb = ball.AddComponent<Rigidbody>();
  rb.useGravity = false;
  rb.SetVelocity({5, 0, 0});
  Frames(world, 40);
  EXPECT_EQ(probe.enters, 1);
  EXPECT_EQ(probe.exits, 0) << "stopped against the wall";
  EXPECT_LT(probe.normal.x, -0.9f) << "the normal points from the wall towards the ball";
  EXPECT_GT(probe.relative.x, 4.0f) << "ball moving into the wall when it hit";
  EXPECT_NEAR(rb.velocity().x, 0.0f, 0.1f);
  rb.SetVelocity({-5, 0, 0});
  // Ten frames at 5 m/s carry the ball about 1 unit clear of the wall, enough to end the contact
  // without starting another.
  Frames(world, 10);
  EXPECT_EQ(probe.exits, 1);
  EXPECT_EQ(probe.enters, 1);
}
