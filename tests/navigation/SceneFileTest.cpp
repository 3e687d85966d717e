// Physics and navigation components from a scene file: fields by name, layer masks by name,
// and the level they describe behaving as built in code.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "support/WorldTest.h"

using engine::Vector3;

/// Frames of 0.05 s.
using SceneFile = support::WorldTest<20>;

TEST_F(SceneFile, LoadsTheFieldsAndTheLevelWalks) {
  engine::RegisterEngineComponents();
  auto result =
      engine::SceneLoader::LoadFile(world, MARCHLINE_TEST_DATA "/navigation/fixtures/bridge.json");
  ASSERT_TRUE(result.ok()) << result.error;

  auto* pad = world.Find("Pad")->GetComponent<engine::BoxCollider>();
  EXPECT_TRUE(pad->isTrigger);
  EXPECT_EQ(pad->center, Vector3(0, 0.5f, 0));
  auto* crate = world.Find("Crate")->GetComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(crate->mass, 4);
  auto* surface = world.Find("Nav")->GetComponent<engine::NavMeshSurface>();
  EXPECT_EQ(surface->layerMask.value, engine::LayerMask::Of(9));
  EXPECT_FLOAT_EQ(surface->settings.voxelSize, 0.25f);
  auto* agent = world.Find("Walker")->GetComponent<engine::NavMeshAgent>();
  EXPECT_FLOAT_EQ(agent->speed, 5);
  EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);

  // The first frame asks for the mesh; it goes live at the end of the hand-over frame.
  auto& nav = world.System<engine::NavigationSystem>();
  Frames(engine::NavigationSystem::kDefaultHandOverFrames);
  EXPECT_FALSE(nav.hasMesh());
  Frames(1);
  ASSERT_TRUE(nav.hasMesh());
  Vector3 p;
  EXPECT_FALSE(nav.NearestPoint({0, 0, 50}, {2, 2, 2}, &p)) << "Decor's layer is not walkable";
  // The walker's own capsule is not walkable geometry: it would stand in its own hole.
  EXPECT_TRUE(nav.NearestPoint({0, 0, -5}, {0.2f, 1, 0.2f}, &p));

  // The scene's methods are callable by name, as persistent listeners call them.
  EXPECT_TRUE(surface->CallMethod("BuildNavMesh"));
  EXPECT_EQ(surface->buildRequests(), 1);

  agent->SetDestination({0, 0, 30});
  Frames(200);
  EXPECT_NEAR(agent->transform().position().z, 29.5f, 0.4f);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f) << "the crate fell onto zone A";
}
