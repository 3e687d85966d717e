#pragma once
// A small level for navigation scenarios: two grounds joined by a bridge, and a surface.
//
//   zone A: x -10..10, z -10..10     bridge: x -1.5..1.5, z 10..20     zone B: x -10..10, z 20..40
// All walkable tops are at y = 0.
#include <gtest/gtest.h>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "support/WorldTest.h"

namespace navtest {

/// Frames of 0.05 s.
struct NavWorld : support::WorldTest<20> {
  engine::GameObject& zoneA = Ground("zoneA", {0, -0.5f, 0}, {20, 1, 20});
  engine::GameObject& bridge = Ground("bridge", {0, -0.5f, 15}, {3, 1, 10});
  engine::GameObject& zoneB = Ground("zoneB", {0, -0.5f, 30}, {20, 1, 20});
  engine::NavMeshSurface& surface =
      world.CreateGameObject("nav").AddComponent<engine::NavMeshSurface>();

  engine::NavigationSystem& nav() { return world.System<engine::NavigationSystem>(); }
  // Builds in place: these scenarios walk the mesh of the frame that asked for it (the
  // hand-over delay has scenarios of its own).
  const bool inPlace = (nav().SetHandOverFrames(0), true);

  engine::GameObject& Ground(const std::string& name, engine::Vector3 at, engine::Vector3 size) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    go.AddComponent<engine::BoxCollider>().size = size;
    return go;
  }
  engine::NavMeshAgent& Agent(const std::string& name, engine::Vector3 at) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    return go.AddComponent<engine::NavMeshAgent>();
  }
  static engine::Vector3 Pos(const engine::NavMeshAgent& a) { return a.transform().position(); }
};

}  // namespace navtest
