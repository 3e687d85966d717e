// Physics step cost: half the objects are trigger volumes moved by their transforms every step
// (sensing spheres), half are dynamic bodies driven by velocity over a ground (units). One
// FixedStep (sync of moved colliders, the library step, write-back, trigger and collision
// dispatch) against the library's own step of the very same world, interleaved in one run.
//   build/bench_physics_step --benchmark_counters_tabular=true
// Counter `step_over_library` is the figure (goal: at most 1.5); `us_per_object` across the
// sizes shows the growth from 250 to 4,000 objects (goal: close to linear).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;
constexpr float kStep = 0.02f;
constexpr float kSpacing = 2.0f;

struct Scene {
  engine::World world;
  std::vector<engine::Transform*> triggers;
  std::vector<Vector3> anchors;
  std::vector<engine::Rigidbody*> bodies;
  int side = 0;
  float time = 0;

  explicit Scene(int objects) {
    side = static_cast<int>(std::ceil(std::sqrt(objects / 2.0)));
    float extent = side * kSpacing + 10;
    auto& ground = world.CreateGameObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {extent * 2, 1, extent * 2};
    for (int i = 0; i < objects / 2; ++i) {
      Vector3 at = Cell(i);
      auto& unit = world.CreateGameObject("unit");
      unit.transform().SetPosition(at + Vector3(0, 0.5f, 0));
      unit.AddComponent<engine::SphereCollider>().radius = 0.5f;
      auto& rb = unit.AddComponent<engine::Rigidbody>();
      rb.freezeRotation = true;
      bodies.push_back(&rb);
      auto& sensor = world.CreateGameObject("sensor");
      auto& s = sensor.AddComponent<engine::SphereCollider>();
      s.radius = 1.5f;
      s.isTrigger = true;
      anchors.push_back(at + Vector3(kSpacing * 0.5f, 1, kSpacing * 0.5f));
      triggers.push_back(&sensor.transform());
    }
    Drive();
    world.Tick(kStep);
  }
  Vector3 Cell(int i) const {
    return {(i % side - side * 0.5f) * kSpacing, 0, (i / side - side * 0.5f) * kSpacing};
  }
  // Game-side work of a step: sensors circle their anchors, units are steered.
  void Drive() {
    time += kStep;
    for (size_t i = 0; i < triggers.size(); ++i) {
      float a = time * 2 + static_cast<float>(i);
      triggers[i]->SetPosition(anchors[i] + Vector3(std::cos(a), 0, std::sin(a)) * 1.2f);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
      float a = time * 0.5f + static_cast<float>(i);
      bodies[i]->SetVelocity({std::cos(a), bodies[i]->velocity().y, std::sin(a)});
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene(n);
  auto& physics = scene.world.System<engine::PhysicsSystem>();
  double oursNs = 0, libNs = 0;
  size_t touching = 0;
  bool oursFirst = true;
  auto timed = [&](auto&& step) {
    scene.Drive();
    auto t0 = Clock::now();
    step();
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  };
  for (auto _ : state) {
    // Which step runs first alternates, so cache warmth favours neither.
    auto ours = [&] { oursNs += timed([&] { physics.FixedStep(kStep); }); };
    auto lib = [&] { libNs += timed([&] { physics.StepLibraryOnly(kStep); }); };
    if (oursFirst)
      ours(), lib();
    else
      lib(), ours();
    oursFirst = !oursFirst;
    touching += physics.stats().touchingPairs;
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["step_us"] = oursNs / iters / 1000;
  state.counters["library_us"] = libNs / iters / 1000;
  state.counters["step_over_library"] = oursNs / libNs;
  state.counters["us_per_object"] = oursNs / iters / 1000 / n;
  state.counters["touching_pairs"] = static_cast<double>(touching) / iters;
}

}  // namespace

BENCHMARK(BM_PhysicsStep)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
