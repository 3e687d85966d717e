// Walking on the navigation mesh and facing.
#include <gtest/gtest.h>

#include "combat/Target.h"
#include "economy/SpawnerBonuses.h"
#include "movement/AgentMovement.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "support/WorldTest.h"

using engine::Vector3;

namespace {
// The ground box is 1 high and centred at -0.5, so its top lies at height 0, where the walkers are
// placed. It has to exist before the mesh is built from it.
struct Field : support::WorldTest<50> {
  Field() {
    auto& ground = world.CreateGameObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
    world.CreateGameObject("Nav").AddComponent<engine::NavMeshSurface>().BuildNavMesh();
  }
  AgentMovement& Walker(Vector3 at, float speed = 3) {
    auto& go = world.CreateGameObject("Walker");
    go.transform().SetPosition(at);
    auto& t = go.AddComponent<Target>();
    t.Animator = &go.AddComponent<engine::Animator>();
    auto& agent = go.AddComponent<engine::NavMeshAgent>();
    agent.speed = speed;
    // High enough to reach a speed of 3 in about 0.03 s, so the tests can expect full pace almost
    // at once.
    agent.acceleration = 100;
    auto& m = go.AddComponent<AgentMovement>();
    m.agent = &agent;
    return m;
  }
};
}  // namespace

TEST_F(Field, TheGroupSpeedBonusAddsToTheAgentsSpeed) {
  auto& m = Walker({0, 0, 0}, 3);
  auto& bonuses = m.gameObject().AddComponent<Bonuses::SpawnerBonuses>();
  bonuses.speedUp = 1.5f;
  bonuses.SpeedUpUI();
  m.GetComponent<Target>()->Bonuses = &bonuses;
  Seconds(0.1f);
  // The agent's own 3 plus the bonus of 1.5.
  EXPECT_FLOAT_EQ(m.agent->speed, 4.5f);
}

TEST_F(Field, VelocityFeedsTheAnimatorWhileWalkingAndIsZeroStanding) {
  auto& m = Walker({0, 0, 0}, 3);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(m.animator->GetFloat("velocity"), 0);
  m.ChangeDestination({0, 0, 15});
  // At speed 3 the 15 units take about 5 s, so the walker is still at full pace here and not
  // slowing down to arrive.
  Seconds(1.5f);
  EXPECT_NEAR(m.animator->GetFloat("velocity"), 3, 0.05f) << "full pace";
  m.Stop();
  Seconds(1.0f);
  EXPECT_NEAR(m.animator->GetFloat("velocity"), 0, 0.05f);
}

TEST_F(Field, FacingIsYawOnlyAndFallsBackToThePathWhenTheLookTargetIsGone) {
  auto& m = Walker({0, 0, 0});
  Seconds(0.1f);
  m.ChangeLook(Vector3(5, 10, 0));  // high up to the right
  Seconds(0.05f);
  Vector3 e = m.transform().eulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-3f);
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  // While a look target is set, the agent must not turn the body as well, or the two would compete
  // for the rotation.
  EXPECT_FALSE(m.agent->updateRotation);

  auto& mark = world.CreateGameObject("Mark");
  mark.transform().SetPosition({-4, 0, 0});
  m.ChangeLook(mark.transform());
  Seconds(0.05f);
  // The mark lies straight to the left, a yaw of -90, which Euler angles report as 270.
  EXPECT_NEAR(m.transform().eulerAngles().y, 270, 1e-3f);
  world.Destroy(mark);
  Seconds(0.05f);
  // A destroyed look target is noticed on a later frame: the status falls back to None and
  // rotation returns to the agent.
  EXPECT_EQ(m.LookingStatus, AgentMovement::Looking::None);
  EXPECT_TRUE(m.agent->updateRotation) << "the agent turns the body along its path again";
}
