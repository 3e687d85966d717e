// The rigid-body mover: its stored input grows by `speed` each physics step, drives the body's
// velocity, and the body turns towards `look` or along its velocity.
#include <gtest/gtest.h>

#include "hero/GameTest.h"
#include "movement/MovementController.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"

using herotest::ExpectNear;
using herotest::GameTest;

namespace {
class Mover : public GameTest {
 protected:
  MovementController& Make(engine::Vector2 move, float speed) {
    auto& go = world.CreateGameObject("Mover");
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    auto& m = go.AddComponent<MovementController>();
    m.body = &body;
    m.animator = &go.AddComponent<engine::Animator>();
    m.move = move;
    m.speed = speed;
    return m;
  }
};
}  // namespace

TEST_F(Mover, TheInputGrowsEachStepAndTheBodyFacesAlongItsVelocity) {
  auto& m = Make({1, 0}, 2);
  Frames(1);  // one physics step
  EXPECT_FLOAT_EQ(m.move.x, 2);
  ExpectNear(m.body->velocity(), {2, 0, 0});
  ExpectNear(m.transform().forward(), {1, 0, 0}, 1e-3f);
  EXPECT_FLOAT_EQ(m.animator->GetFloat("velocity"), 2);
  Frames(1);
  EXPECT_FLOAT_EQ(m.move.x, 4);
}

TEST_F(Mover, ALookPointWinsOverTheVelocity) {
  auto& m = Make({0, 1}, 1);
  auto& point = world.CreateGameObject("Point");
  point.transform().SetPosition({-5, 0, 0});
  m.look = &point.transform();
  Frames(1);
  ExpectNear(m.body->velocity(), {0, 0, 1});
  ExpectNear(m.transform().forward(), {-1, 0, 0}, 1e-3f);
}
