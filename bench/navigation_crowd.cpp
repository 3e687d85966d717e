// Crowd step cost: N agents walking across a wide ground to the far side (so they meet and
// avoid each other). The navigation system's move step (outside-move check, settings, the
// crowd update, write-back and turning) against a raw crowd update of the very same agents,
// interleaved in one run.
//   build/bench_navigation_crowd --benchmark_counters_tabular=true
// Counter `move_over_crowd` is the figure (goal: at most 1.2); `us_per_agent` across the sizes
// shows the growth from 250 to 4,000 agents (goal: close to linear).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;
constexpr float kDt = 1.0f / 60;
constexpr float kSpacing = 2.0f;

struct Scene {
  engine::World world;
  std::vector<engine::NavMeshAgent*> agents;
  std::vector<Vector3> homes;
  int side = 0;

  explicit Scene(int n) {
    side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    float half = side * kSpacing * 0.5f + 30;
    auto& ground = world.CreateGameObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {half * 2, 1, half * 2};
    auto& surface = world.CreateGameObject("nav").AddComponent<engine::NavMeshSurface>();
    surface.settings.voxelSize = 0.4f;
    for (int i = 0; i < n; ++i) {
      Vector3 at((i % side - side * 0.5f) * kSpacing, 0, (i / side - side * 0.5f) * kSpacing);
      auto& go = world.CreateGameObject("agent");
      go.transform().SetPosition(at);
      agents.push_back(&go.AddComponent<engine::NavMeshAgent>());
      homes.push_back(at);
    }
    world.Tick(kDt);  // builds the mesh at the frame's end
    world.Tick(kDt);  // agents join
    Send(1);
  }
  // Everyone walks to the mirror image of its home: the crowd crosses itself.
  void Send(float sign) {
    for (size_t i = 0; i < agents.size(); ++i)
      agents[i]->SetDestination(Vector3(-homes[i].x, 0, -homes[i].z) * sign);
  }
};

void BM_CrowdStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene(n);
  auto& nav = scene.world.System<engine::NavigationSystem>();
  double oursNs = 0, crowdNs = 0;
  int iteration = 0;
  for (auto _ : state) {
    // Turn the crowd around every 20 simulated seconds so it keeps walking.
    if (++iteration % 600 == 0) scene.Send((iteration / 600) % 2 ? -1.0f : 1.0f);
    auto t0 = Clock::now();
    nav.AfterUpdate(kDt);
    auto t1 = Clock::now();
    nav.StepCrowdOnly(kDt);
    auto t2 = Clock::now();
    oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    crowdNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["move_us"] = oursNs / iters / 1000;
  state.counters["crowd_us"] = crowdNs / iters / 1000;
  state.counters["move_over_crowd"] = oursNs / crowdNs;
  state.counters["us_per_agent"] = oursNs / iters / 1000 / n;
  int onMesh = 0;
  for (auto* a : scene.agents) onMesh += a->isOnNavMesh() ? 1 : 0;
  state.counters["on_mesh"] = onMesh;
}

}  // namespace

BENCHMARK(BM_CrowdStep)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
