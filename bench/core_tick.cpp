// Frame-loop overhead: a World tick over N objects that each have an Update, against a plain
// loop of virtual Update calls over the very same component objects. Both are timed in the
// same iteration, interleaved, so the ratio holds on a noisy machine.
//   build/bench_core_tick --benchmark_counters_tabular=true
// Counter `tick_over_plain` is the figure; the goal is at most 3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

namespace {

struct Spinner : engine::Behaviour {
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

using Clock = std::chrono::steady_clock;

void BM_TickVersusPlainLoop(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  std::vector<engine::Component*> same;
  for (int i = 0; i < n; ++i)
    same.push_back(&world.CreateGameObject("spinner").AddComponent<Spinner>());
  world.Tick(1.0f / 60);  // starts
  double tickNs = 0, plainNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    world.Tick(1.0f / 60);
    auto t1 = Clock::now();
    for (engine::Component* c : same) c->Update();
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    tickNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["tick_ns_per_object"] = tickNs / iters / n;
  state.counters["plain_ns_per_object"] = plainNs / iters / n;
  state.counters["tick_over_plain"] = tickNs / plainNs;
}

}  // namespace

BENCHMARK(BM_TickVersusPlainLoop)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK_MAIN();
