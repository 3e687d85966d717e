// The per-frame state hash of recordings and replays, against the frame it follows and the
// state dump it stands in for. The army fixture scene runs until it holds `objects` scene
// objects (units spawn and fight), then each iteration ticks a frame, hashes it and dumps it,
// timed side by side.
//   build/bench_replay_hash --benchmark_counters_tabular=true
// Counters: hash_over_tick (the hash against the frame it follows; the goal is under 0.2 on
// a scene that is mostly moving units) and dump_over_hash (what hashing the dump's bytes
// would cost instead). Seen on the 2-core machine: 1,000 objects, hash 0.38 ms, frame 2.3 ms
// (0.17), dump 9.9 ms (26 times the hash). BM_HashOnly: the hash alone, 0.21 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/ScenarioRunner.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/serialization/StateDump.h"
#include "platform/serialization/StateHash.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PlayerPrefsCommit.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60;

double Micros(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

/// The army fixture scene, run until it holds `objects` objects; false if it does not load.
bool Grow(engine::World& world, size_t objects) {
  marchline::RegisterAllComponents();
  engine::Random::InitState(1);
  engine::PlayerPrefs::Reset();
  world.System<engine::PlayerPrefsCommit>();
  const std::string scene =
      std::string(MARCHLINE_SOURCE_DIR) + "/tests/army/fixtures/army_scene.json";
  if (!engine::SceneLoader::LoadFile(world, scene).ok()) return false;
  for (int f = 0; f < 60 * 60 * 20 && world.objectCount() < objects; ++f) world.Tick(kDt);
  return true;
}

void BM_HashAgainstTickAndDump(benchmark::State& state) {
  engine::World world;
  if (!Grow(world, static_cast<size_t>(state.range(0))))
    return state.SkipWithError("the army fixture scene does not load");
  engine::StateHash hash;
  double tickUs = 0, hashUs = 0, dumpUs = 0;
  uint64_t sink = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    world.Tick(kDt);
    auto t1 = Clock::now();
    sink ^= hash.Of(world);
    auto t2 = Clock::now();
    sink ^= engine::StateDump::Make(world).dump().size();
    auto t3 = Clock::now();
    tickUs += Micros(t0, t1);
    hashUs += Micros(t1, t2);
    dumpUs += Micros(t2, t3);
  }
  benchmark::DoNotOptimize(sink);
  const double n = static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(world.objectCount());
  state.counters["tick_us"] = tickUs / n;
  state.counters["hash_us"] = hashUs / n;
  state.counters["dump_us"] = dumpUs / n;
  state.counters["hash_over_tick"] = hashUs / tickUs;
  state.counters["dump_over_hash"] = dumpUs / hashUs;
}

/// The hash alone, per object.
void BM_HashOnly(benchmark::State& state) {
  engine::World world;
  if (!Grow(world, static_cast<size_t>(state.range(0))))
    return state.SkipWithError("the army fixture scene does not load");
  engine::StateHash hash;
  uint64_t sink = 0;
  for (auto _ : state) sink ^= hash.Of(world);
  benchmark::DoNotOptimize(sink);
  state.counters["objects"] = static_cast<double>(world.objectCount());
}

}  // namespace

BENCHMARK(BM_HashOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HashAgainstTickAndDump)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
