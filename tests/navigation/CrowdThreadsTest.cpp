// The crowd's update spread over the workers: two armies jam the bridge of the two-zone level
// from both ends, enough agents for every per-agent phase to be spread, with every avoidance
// quality, some standing still, some with no destination, some stopping short. Each frame the
// agents' positions, velocities, turns and distances left, bit for bit, are the same as the
// library's own update on one thread gives, for 1, 2 and 8 threads, and for a crowd of a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Workers.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"

namespace {

using engine::NavMeshAgent;
using engine::ObstacleAvoidanceType;
using engine::Vector3;

constexpr float kFrame = 0.05f;
constexpr int kPerSide = 120;
// Few enough that the paths' topology optimisations (one a frame) come as soon as each path
// has waited its half second, not later in a queue.
constexpr int kFewPerSide = 8;

/// The level of NavWorld.h (two zones and a bridge), with an army in each zone sent across.
struct Jam {
  engine::World world;
  std::vector<NavMeshAgent*> agents;

  int perSide;  // agents a side
  explicit Jam(bool libraryUpdate, int units = kPerSide) : perSide(units) {
    Ground({0, -0.5f, 0}, {20, 1, 20});
    Ground({0, -0.5f, 15}, {3, 1, 10});
    Ground({0, -0.5f, 30}, {20, 1, 20});
    world.CreateGameObject("nav").AddComponent<engine::NavMeshSurface>();
    auto& nav = world.System<engine::NavigationSystem>();
    nav.SetHandOverFrames(0);
    nav.UseLibraryCrowdUpdate(libraryUpdate);
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < perSide; ++i) {
        auto& go = world.CreateGameObject("unit");
        float x = -9 + 1.5f * static_cast<float>(i % 12), z = 1.5f * static_cast<float>(i / 12);
        go.transform().SetPosition(side ? Vector3(x, 0, 38 - z) : Vector3(x, 0, -9 + z));
        auto& a = go.AddComponent<NavMeshAgent>();
        a.obstacleAvoidanceType = static_cast<ObstacleAvoidanceType>(i % 5);
        a.radius = 0.3f + 0.1f * static_cast<float>(i % 4);
        a.stoppingDistance = i % 7 == 0 ? 2.0f : 0.0f;
        agents.push_back(&a);
      }
    world.Tick(kFrame);
    for (size_t i = 0; i < agents.size(); ++i) {
      if (i % 11 == 5) continue;  // no destination: pushed about only
      bool south = static_cast<int>(i) < perSide;
      agents[i]->SetDestination({static_cast<float>(i % 9) - 4, 0, south ? 34.0f : -6.0f});
      agents[i]->isStopped = i % 13 == 3;
    }
  }
  void Ground(Vector3 at, Vector3 size) {
    auto& go = world.CreateGameObject("ground");
    go.transform().SetPosition(at);
    go.AddComponent<engine::BoxCollider>().size = size;
  }
  /// Every agent's position, velocity, turn and distance left, as bits.
  std::vector<uint32_t> State() const {
    std::vector<uint32_t> s;
    for (const NavMeshAgent* a : agents) {
      Vector3 p = a->transform().position(), v = a->velocity();
      engine::Quaternion q = a->transform().rotation();
      for (float f : {p.x, p.y, p.z, v.x, v.y, v.z, q.x, q.y, q.z, q.w, a->remainingDistance()})
        s.push_back(std::bit_cast<uint32_t>(f));
    }
    return s;
  }
};

/// Each frame's state over `frames` frames.
std::vector<std::vector<uint32_t>> Play(bool libraryUpdate, int threads, int frames,
                                        int perSide = kPerSide) {
  engine::Workers::SetThreads(threads);
  Jam jam(libraryUpdate, perSide);
  std::vector<std::vector<uint32_t>> states;
  for (int f = 0; f < frames; ++f) {
    // Halfway the first rows turn back: new requests while the jam is at its thickest.
    if (f == frames / 2)
      for (size_t i = 0; i < jam.agents.size(); i += 4)
        jam.agents[i]->SetDestination(jam.agents[i]->transform().position() + Vector3(0, 0, -3));
    jam.world.Tick(kFrame);
    states.push_back(jam.State());
  }
  return states;
}

/// The first frame (from 1) whose state differs, 0 when none does.
size_t FirstDifference(const std::vector<std::vector<uint32_t>>& a,
                       const std::vector<std::vector<uint32_t>>& b) {
  for (size_t f = 0; f < a.size(); ++f)
    if (f >= b.size() || a[f] != b[f]) return f + 1;
  return 0;
}

TEST(CrowdThreads, EveryFrameEqualsTheLibrarysOwnUpdateOnAnyNumberOfThreads) {
  const int before = engine::Workers::Threads();
  const int frames = 200;
  auto library = Play(true, 1, frames);
  for (int threads : {1, 2, 8})
    EXPECT_EQ(FirstDifference(library, Play(false, threads, frames)), 0u)
        << threads << " threads: the first frame that differs from the library's update";
  EXPECT_EQ(
      FirstDifference(Play(true, 1, frames, kFewPerSide), Play(false, 1, frames, kFewPerSide)), 0u)
      << "a small crowd: the first frame that differs from the library's update";
  engine::Workers::SetThreads(before);

  // The scenario is one that tests something: the armies met and pushed (the agents that
  // were given no destination were moved) and some crossed.
  Jam jam(false);
  std::vector<Vector3> start;
  for (const NavMeshAgent* a : jam.agents) start.push_back(a->transform().position());
  for (int f = 0; f < frames; ++f) jam.world.Tick(kFrame);
  int pushed = 0, crossed = 0;
  for (size_t i = 0; i < jam.agents.size(); ++i) {
    Vector3 p = jam.agents[i]->transform().position();
    if (i % 11 == 5 && Vector3::Distance(p, start[i]) > 0.05f) ++pushed;
    if (i < kPerSide ? p.z > 20 : p.z < 10) ++crossed;
  }
  EXPECT_GT(pushed, 0);
  EXPECT_GT(crossed, 20);
}

// ForSlots hands each slot to one thread at a time and covers every index once.
TEST(CrowdThreads, WorkerSlotsAreHeldByOneThreadEach) {
  const int before = engine::Workers::Threads();
  engine::Workers::SetThreads(4);
  std::vector<std::atomic<int>> inUse(4);
  std::vector<int> seen(5000, 0);
  std::atomic<bool> clash{false}, badSlot{false};
  engine::Workers::ForSlots(
      seen.size(),
      [&](size_t i, int slot) {
        if (slot < 0 || slot >= 4) {
          badSlot = true;
          return;
        }
        if (inUse[slot].fetch_add(1) != 0) clash = true;
        ++seen[i];
        inUse[slot].fetch_sub(1);
      },
      7);
  engine::Workers::SetThreads(before);
  EXPECT_FALSE(badSlot);
  EXPECT_FALSE(clash);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(seen.size()));
}

}  // namespace
