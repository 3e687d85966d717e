// The measuring baseline (PhysicsSystem::StepLibraryOnly, DetectLibraryOnly) runs on a copy of
// the world in a library world of its own: measuring between frames, while colliders come,
// go, change shape and join bodies and the layer matrix changes, leaves the world's own
// contacts exactly as in a world never measured.
#include <gtest/gtest.h>

#include <memory>

#include "ContactLog.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"

using namespace phystest;
using engine::Vector3;
using engine::World;

namespace {
struct Scene {
  World world;
  Log log;
  engine::GameObject& ground = Box(world, "ground", {0, -0.5f, 0}, {20, 1, 20}, false, &log);
  engine::GameObject& zone = Sphere(world, "zone", {0, 0.5f, 0}, 2, true, &log);
  engine::GameObject& ball = Sphere(world, "ball", {1, 3, 0}, 0.5f, false, &log);
  engine::GameObject& crate = Box(world, "crate", {-1, 0.5f, 0}, {1, 1, 1}, false, &log);

  Scene() { ball.AddComponent<engine::Rigidbody>(); }

  // The same changes in both scenes, frame by frame.
  void Frame(int f) {
    if (f == 10) zone.GetComponent<engine::SphereCollider>()->radius = 3;
    if (f == 20) crate.SetActive(false);
    if (f == 30) crate.SetActive(true);
    if (f == 40) {  // a second part: the ball's body is rebuilt as a compound
      auto& part = Sphere(world, "part", {1, 3, 1}, 0.5f, false, &log);
      part.transform().SetParent(&ball.transform());
    }
    if (f == 50) world.System<engine::PhysicsSystem>().IgnoreLayerCollision(0, 0, true);
    if (f == 60) world.System<engine::PhysicsSystem>().IgnoreLayerCollision(0, 0, false);
    if (f == 70) world.Destroy(crate);
    world.Tick(kPhysicsStep);
  }
};
}  // namespace

TEST(LibraryBaseline, MeasuringBetweenFramesLeavesTheWorldsContactsAlone) {
  auto plain = std::make_unique<Scene>();
  auto measured = std::make_unique<Scene>();
  auto& physics = measured->world.System<engine::PhysicsSystem>();
  for (int f = 0; f < 90; ++f) {
    plain->Frame(f);
    measured->Frame(f);
    physics.DetectLibraryOnly();
    physics.StepLibraryOnly(kPhysicsStep);
  }
  EXPECT_FALSE(plain->log.empty());
  EXPECT_EQ(measured->log, plain->log);
  EXPECT_EQ(measured->ball.transform().position(), plain->ball.transform().position());
  measured->world.UnloadScene();  // drops the copy first
}
